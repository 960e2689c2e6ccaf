#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

#include "LobbyLoopback.h"
#include "combat/Skills.h"
#include "content/MobileInventory.h"
#include "economy/GroundItems.h"
#include "net/GameProtocolLogin.h"
#include "platform/core/Text.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "play/QuestLog.h"
#include "play/SceneTaps.h"
#include "play/StatusHud.h"
#include "play/TargetHud.h"
#include "support/ActorViewport.h"
#include "testserver/GameInventory.h"
#include "testserver/GameQuests.h"
#include "testserver/GameStatus.h"
#include "testserver/StoredWorldFile.h"
#include "world/MobileDamageNumbers.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using testserver::GameInventory;
using testserver::GameQuests;

constexpr std::int32_t Slimes[] = {2001, 2002};

// The stand-in's world keeps its own rules, played through the client over loopback TLS with the stand-in on the
// app's manual clock: a monster's strike lowers the health the status panel shows and a potion raises it; slain
// slimes give experience and count for the Warden's "Slime Trouble", drop their jelly, which goes into the bags
// when picked up; and leaving the world and coming back finds the quest, the place and the bags as they were.
class WorldRulesRoadTest : public LobbyLoopback {
protected:
    WorldRulesRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }
    ~WorldRulesRoadTest() override { lobby.World().SetClock(nullptr); }

    void EnterField() {
        player = MakeCharacter();
        lobby.World().SetClock(&Headless().Runner().GetClock());
        EnterAgain();
    }
    // From the character lobby into the world, until the character can act on the field.
    void EnterAgain() {
        Press("Enter world");
        Await(
            [this] {
                return App().movement->canMove && App().skills->basicAttacks.Primary != 0 &&
                       App().statusHud->statusHp.second > 0 && App().gameInventory &&
                       App().world->FindActor(2, GameQuests::QuestGiver);
            },
            "the field with the character's status, bags and the Warden");
    }
    // Back to the character lobby of the same channel, as the server list's join does.
    void LeaveWorld() {
        RunOperation([this] { return App().OpenServerList(true); });
        Await([this] { return App().foundLobby && !App().inWorld; }, "the character lobby");
    }
    // The player's primary attack on a monster, repeated until the monster falls.
    void Slay(std::int32_t monster) {
        App().targetHud->SetTarget(3, monster);
        ASSERT_EQ(App().targetHud->selectedTarget, (ActorKey{3, monster}));
        // As a player taps again, once the last attack's cooldown is over.
        TickUntil([&] { return App().skills->CanCast(0, Headless().Now()); }, 5, "the attack ready");
        App().skills->Cast(0);
        TickUntil([&] { return Fallen(monster); }, 20, "the monster's fall");
    }
    bool Fallen(std::int32_t monster) {
        const MobileSceneActor* actor = App().world->FindActor(3, monster);
        return !actor || actor->Defeated;
    }
    // A slime standing on the field, waiting for one to stand again when both have fallen.
    std::int32_t StandingSlime() {
        std::int32_t found = 0;
        TickUntil(
            [&] {
                for (const std::int32_t slime : Slimes) {
                    if (!Fallen(slime)) found = slime;
                }
                return found != 0;
            },
            testserver::GameWorld::RespawnSeconds + 5, "a standing slime");
        return found;
    }
    std::string Progress() { return App().questLog->questTrackerProgress->Text(); }
    std::string Tracked() {
        const LabelRef& title = App().questLog->questTrackerTitle;
        return title && App().questLog->questTracker->IsDisplayed() ? title->Text() : "";
    }
    std::int32_t Held(std::int32_t bag, std::int32_t slot) {
        const auto& items = App().gameInventory->items;
        const auto found = items.find({bag, slot});
        return found == items.end() ? 0 : found->second.Quantity;
    }

    std::int32_t player = 0;
};

TEST_F(WorldRulesRoadTest, AMonstersStrikeLowersTheHealthShownAndAPotionRaisesIt) {
    EnterField();
    const testserver::GameStatus::State start = *lobby.Status().Of(player);
    ASSERT_EQ(App().statusHud->statusHpLabel->Text(), Text::Format("{0} / {1}", start.hp, start.hpMax));

    // The slime strikes back after the first hit; the panel follows what the server keeps.
    App().targetHud->SetTarget(3, Slimes[0]);
    App().skills->Cast(0);
    TickUntil([&] { return App().statusHud->statusHp.first < start.hp; }, 10, "the slime's strike on the health");
    const std::int32_t hurt = lobby.Status().Of(player)->hp;
    EXPECT_LT(hurt, start.hp);
    EXPECT_EQ(App().statusHud->statusHpLabel->Text(), Text::Format("{0} / {1}", hurt, start.hpMax));
    TickUntil([&] { return Fallen(Slimes[0]); }, 20, "the slime's fall");
    const std::int32_t before = lobby.Status().Of(player)->hp;
    EXPECT_EQ(App().statusHud->statusHp.first, before);

    // A healing potion of the bag, used as the inventory window uses it.
    App().gameInventory->UseItem(App().gameInventory->items.at({1, 0}));
    Await([&] { return App().statusHud->statusHp.first > before; }, "the potion's health");
    EXPECT_TRUE(Received(Text::Format("u_i 1 {0} 1 0", player)));
    const std::int32_t healed =
        std::min(start.hpMax, before + testserver::GameStatus::RestoredBy(GameInventory::HealingPotion).hp);
    EXPECT_EQ(App().statusHud->statusHpLabel->Text(), Text::Format("{0} / {1}", healed, start.hpMax));
    EXPECT_EQ(Held(1, 0), 11) << "one potion of twelve drunk";
    // The health it gave came with it as a green number over the character, a digit cell of 31 pixels each.
    const auto digits = static_cast<std::int32_t>(std::to_string(healed - before).size());
    EXPECT_TRUE(std::ranges::any_of(App().damageNumbers->numbers,
                                    [&](const MobileDamageNumbers::NumberView& number) {
                                        return number.Type == 1 && number.Id == player &&
                                               number.Style == MobileDamageNumbers::Style::Recovery &&
                                               number.Width == 31 * digits;
                                    }))
        << "the recovery number of " << healed - before;
}

TEST_F(WorldRulesRoadTest, FiveSlainSlimesCompleteSlimeTroubleAndTheQuestSurvivesLeavingTheWorld) {
    EnterField();
    // A double tap on the Warden gives the quest; its first step is done by coming back to it.
    for (int tap = 0; tap < 2; ++tap) App().sceneTaps->TapScene(ActorViewport(*App().world, 2, GameQuests::QuestGiver));
    Await([this] { return Tracked() == "A Warden's Welcome"; }, "the Warden's quest");
    const std::int32_t gold = App().gameInventory->Gold();
    const std::int32_t potions = Held(1, 0);
    Headless().Tap(*App().questLog->questTracker);
    Press("Complete");
    Await([this] { return Tracked() == "Slime Trouble"; }, "the slimes' step");
    ASSERT_EQ(Progress(), "0/5");
    // The step's announced reward: its gold and a potion (with a bread) reach the bags.
    Await([&] { return App().gameInventory->Gold() == gold + 100; }, "the first step's gold");
    EXPECT_EQ(Held(1, 0), potions + 1);

    // Each slime slain counts once and gives experience; the fifth raises the level.
    const std::int32_t level = App().statusHud->statusLevel;
    const auto experience = [this] { return std::pair(App().statusHud->statusLevel, App().statusHud->statusXp.first); };
    for (int slain = 1; slain <= 5; ++slain) {
        SCOPED_TRACE(slain);
        const auto before = experience();
        Slay(StandingSlime());
        TickUntil([&] { return Progress() == Text::Format("{0}/5", slain); }, 5, "the quest's count");
        EXPECT_GT(experience(), before) << "experience for the kill";
    }
    EXPECT_EQ(App().statusHud->statusLevel, level + 1);
    EXPECT_EQ(App().statusHud->statusLevelLabel->Text(), std::to_string(level + 1));

    // The slimes' jelly lies where they fell; picked up, it joins the jelly in the bags.
    Await([this] { return !App().groundItems->groundItems.empty(); }, "the slimes' drops");
    const std::int32_t jelly = Held(2, 0);
    App().groundItems->ApproachGroundItem(App().groundItems->groundItems.begin()->first);
    TickUntil([&] { return Held(2, 0) == jelly + 1; }, 15, "the jelly in the bag");

    // Leaving the world and coming back finds the quest, the place and the bags as they were.
    const Cell at = App().movement->playerCell;
    ASSERT_EQ(lobby.World().Find(1, player)->x, at.x);
    LeaveWorld();
    EnterAgain();
    EXPECT_EQ(Tracked(), "Slime Trouble");
    EXPECT_EQ(Progress(), "5/5");
    EXPECT_EQ(App().movement->playerCell, at);
    EXPECT_EQ(Held(2, 0), jelly + 1);
    EXPECT_EQ(App().statusHud->statusLevel, level + 1);

    const auto [reached, xp] = experience();
    Headless().Tap(*App().questLog->questTracker);
    Press("Complete");
    Await([this] { return Tracked() == "Tusks for the Smith"; }, "the next step");
    Await([&] { return App().gameInventory->Gold() == gold + 100 + 250; }, "the slimes' gold");
    Await([&] { return experience() == std::pair(reached, xp + 400); }, "the slimes' experience");
}

TEST_F(WorldRulesRoadTest, AnAccountAndItsCharacterSurviveARestartOfTheStandIn) {
    MakeCharacter("Aria");
    const std::filesystem::path path = files.path() / "build" / "testserver-world.json";
    ASSERT_TRUE(testserver::StoredWorldFile(path, backend, lobby).Save());
    RunOperation([this] { return App().SignOut(); });
    ASSERT_TRUE(Settle([this] { return FindButton("Sign in") != nullptr; }));

    // The stand-in starts again on the same file: a new backend and lobby answer from now on.
    testserver::AccountBackend restarted(backendClock, BackendSettings());
    testserver::GameLobby reopened;
    ASSERT_EQ(testserver::StoredWorldFile(path, restarted, reopened).Open(false),
              "store: 1 account(s), 1 character(s) and 0 warehouse(s) from " + path.string());
    testserver::LoginSettings relogin = login;
    relogin.accepted = std::bind_front(&testserver::GameLobby::OpenSession, &reopened);
    const auto serve = [this](testserver::AccountBackend& accounts, testserver::GameLobby& channels,
                              const testserver::LoginSettings& settings) {
        server.OnHttp([&accounts](const testserver::HttpRequest& request) { return accounts.Handle(request); });
        server.OnWebSocket([&](testserver::WebSocketSession& session) {
            if (session.Path() == GameProtocol::LoginPath) {
                testserver::ServeLogin(session, accounts, settings);
            } else {
                channels.Serve(session);
            }
        });
    };
    serve(restarted, reopened, relogin);

    // The player signs in with the password and finds the character in the lobby.
    Fill("Email", Email);
    Fill("Password", Password);
    Press("Sign in");
    // The sign-in goes on to the server list, which joins the single channel.
    ASSERT_TRUE(Settle([this] { return App().foundLobby && !App().busy; })) << Notice();
    ASSERT_TRUE(App().characters[0]);
    EXPECT_EQ(App().characters[0]->Name, "Aria");
    EXPECT_EQ(reopened.Openings().size(), 1u) << "the restarted stand-in's channel";

    RunOperation([this] { return App().SignOut(); });
    serve(backend, lobby, login);
}

}  // namespace
}  // namespace quorvel
