#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "TwoPlayerLoopback.h"
#include "app/MobileGameWindows.h"
#include "group/Arena.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/HudLayers.h"
#include "play/Journeys.h"
#include "play/MobileMapViews.h"
#include "play/Movement.h"
#include "testserver/GameGroups.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// Party, raid, duels and the family arena against the stand-in over loopback TLS: a bot joins the party, walks and
// fights, a second player joins and the two see each other's pings, a raid is fought in its crypt from its lobby
// to its result, duels with the stand-in's sparring bot and between the two players end in their results, and an
// arena round goes from its lobby to its podium.
class GroupRoadTest : public TwoPlayerLoopback {
protected:
    // Enters the world as "Aria" and returns the character's id, which the peer needs to answer an
    // invitation. It waits for the party and raid HUDs and the minimap because the tests reach
    // into them without further checks; `mapViews` is tested before its image is read.
    std::int32_t EnterField() {
        const std::int32_t player = MakeCharacter("Aria");
        Press("Enter world");
        Await(
            [this] {
                return App().party->partyHud && App().raids->raidHud && App().mapViews && App().mapViews->minimapImage;
            },
            "the world's HUD");
        return player;
    }
    // The first button of the open window whose text is `text`.
    ui::Button& WindowButton(const std::string& text) {
        // Needs an open window, as the overlay is searched without a check.
        for (auto* button : App().gameWindows->Overlay()->QueryAll<ui::Button>()) {
            if (button->Text() == text) return *button;
        }
        // A reference cannot stand for "not found", so a missing button throws, which GoogleTest
        // reports as a failure of that test.
        throw std::runtime_error("no button " + text);
    }
};

TEST_F(GroupRoadTest, ABotInThePartyShowsItsRowBuffsAndFallingHealth) {
    EnterField();
    lobby.Command("party bot Brin");
    TickUntil([this] { return App().party->partyMembers[0] != nullptr; }, 10, "the bot's row");
    // Kept for the whole test: the later waits read health through this same reference, so they
    // rely on the row's member being updated in place.
    const Party::MemberRef bot = App().party->partyMembers[0];
    EXPECT_EQ(bot->Name, "Brin");
    EXPECT_NE(App().party->partyHud->Query(Text::Format("party-1-{0}", bot->Id)), nullptr);
    EXPECT_NE(App().party->ownPartyId, 0);
    // Below 100 means the bot has already been hurt. That value is then the mark for the next
    // wait, which needs a further drop and not just the first one.
    TickUntil([&bot] { return bot->VitalsKnown && bot->Hp < 100; }, 10, "the bot's first fight");
    const std::int32_t first = bot->Hp;
    EXPECT_GE(bot->Buffs[0], 1) << "its buffs";
    TickUntil([&bot, first] { return bot->Hp < first; }, 10, "its health falling");
    EXPECT_EQ(bot->HpBar->Style().Get(ui::PropertyId::Width) != nullptr, true);

    TickUntil([this, &bot] { return App().world->FindActor(1, bot->Id) != nullptr; }, 10, "the bot on the map");
    // Nameplates are keyed by the same pair that finds the actor, kind 1 and the id, so the bot is
    // awaited on the map first.
    const auto nameplate = App().hudLayers->worldNameplates.find({1, bot->Id});
    ASSERT_NE(nameplate, App().hudLayers->worldNameplates.end());
    EXPECT_EQ(nameplate->second->FamilyName, std::nullopt) << "a bot of no family";
    // The cell is copied, so the wait compares the bot's present place with where it stood at this
    // moment.
    const Cell start = App().world->FindActor(1, bot->Id)->Cell;
    TickUntil([this, &bot, start] { return App().world->FindActor(1, bot->Id)->Cell != start; }, 30, "the bot walking");
}

TEST_F(GroupRoadTest, ASecondPlayerJoinsThePartyAndSeesItsPings) {
    // The peer enters first, as its id goes into the invitation that the app sends.
    const std::int32_t brin = EnterPeer();
    const std::int32_t aria = EnterField();
    App().SendGame(Text::Format("pjoin 0 {0}", brin));
    AwaitPeer([](const std::string& p) { return p.starts_with("dlgi #pjoin^3^"); }, "the invitation");
    // The peer accepts by sending back the command offered in the invitation, completed with the
    // inviter's id.
    PeerSend(Text::Format("#pjoin^3^{0}", aria));
    TickUntil([this] { return App().party->ownPartyId != 0 && App().party->partyMembers[0] != nullptr; }, 10,
              "the party");
    EXPECT_EQ(App().party->partyMembers[0]->Name, "Brin");
    // The one who sent the invitation leads the party.
    EXPECT_TRUE(App().party->IsPartyLeader());

    App().party->OpenPartyControls();
    Tick();
    // Choosing the ping only arms it; the tap on the minimap that follows places it.
    Tap(WindowButton("Ping minimap"));
    Tap(WindowButton("Attack here"));
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None) << "armed, the window closes";
    // The window has just closed, so the panel is brought up to date before the minimap is tapped.
    App().panel->Update(Headless().Now());
    Tap(*App().mapViews->minimapImage);
    Await([this] { return !App().mapViews->minimapPings.empty(); }, "the own ping");
    AwaitPeer(
        [](const std::string& p) {
            // Matches the start, the sender at the end and a part in between, leaving the exact
            // cell of the tap open.
            return p.starts_with("party_ping ") && p.ends_with(" 1 Aria") && p.find(" 1 1 ") != std::string::npos;
        },
        "the ping on the second player's map");

    // The other way, the app is the second client: the partner's ping is drawn on its minimap where the cell lies,
    // and pointing at it names the partner.
    const Cell cell{App().world->avatar->Cell.x + 3, App().world->avatar->Cell.y};
    PeerSend(Text::Format("party_ping {0} {1} {2} 2", HeadlessApp::MapId, cell.x, cell.y));
    MobileMapViews& views = *App().mapViews;
    TickUntil(
        [&views] {
            // Looks for the partner's name because the app's own ping may still be in the same
            // list.
            return std::ranges::any_of(views.minimapPings, [](const auto& p) { return p.second.sender == "Brin"; });
        },
        10, "the partner's ping on the minimap");
    ASSERT_TRUE(views.pingLayer);
    EXPECT_EQ(views.pingLayer->Parent(), views.minimapImage.get()) << "drawn over the minimap";
    // Updates the panel once more so that the bounds read next include the newly added ping layer.
    App().panel->Update(Headless().Now());
    const ui::Rect layer = views.pingLayer->WorldBound();
    const mapgen::GeneratedMap field = mapgen::GenerateMap(HeadlessApp::MapId);
    // The middle of the cell in panel coordinates, scaled from map cells to the layer's size. On a
    // map 100 cells wide drawn 200 wide, cell 10 lies at 10.5 * 200 / 100 = 21 from the layer's
    // left edge. The half cell keeps the pointer off the border between two cells.
    const ui::Vec2 at{layer.x + (static_cast<float>(cell.x) + 0.5f) * layer.width / static_cast<float>(field.width),
                      layer.y + (static_cast<float>(cell.y) + 0.5f) * layer.height / static_cast<float>(field.height)};
    ui::Panel& panel = *App().panel;
    // The pointer is moved from within the app's runner and takes screen coordinates, hence the
    // conversion; the tick after it lets the move be handled before the tooltip is read.
    Headless().Runner().Inject([&panel, at] {
        panel.PointerMove({ui::PointerInput::MousePointer, 0, panel.PanelToScreen(at), 0});
    });
    Tick();
    // The 2 is the last number of the partner's packet, so the tooltip must name both the sender
    // and the kind of ping that was sent.
    EXPECT_EQ(views.minimapImage->Tooltip(), "Brin · " + MobileMapViews::PartyPingName(2));
}

TEST_F(GroupRoadTest, ARaidRunsFromItsLobbyToItsResult) {
    EnterField();
    lobby.Command("raid lobby");
    TickUntil([this] { return App().raids->raidMembers.size() == 3; }, 10, "the raid's roster");
    EXPECT_TRUE(App().raids->raidHud->IsDisplayed());
    TickUntil([this] { return App().gameWindows->Panel() == GameMenuPanel::RaidPrompt; }, 10, "the start prompt");
    Tap(WindowButton("Start raid"));
    // Waits for the boss's health too, since the later wait compares its current health with its
    // maximum.
    TickUntil([this] { return App().raids->raidActive && App().raids->raidBoss[0].MaxHp > 0; }, 10, "the start");
    EXPECT_TRUE(Received("mkraid"));
    EXPECT_EQ(App().journeys->worldMapId, mapgen::RaidMapId) << "in the crypt";
    ASSERT_NE(App().world->FindActor(3, testserver::GameGroups::RaidBoss), nullptr) << "its boss";
    // Reads the label anew on each call, so the same helper serves before, during and after the
    // fight.
    const auto objectives = [this] { return App().raids->raidObjectives->Text(); };
    EXPECT_EQ(objectives(), "Monsters 0/3  Levers 0/0  Lives 3/3");
    TickUntil([this] { return App().raids->raidBoss[0].Hp < App().raids->raidBoss[0].MaxHp; }, 10, "the boss hurt");
    EXPECT_EQ(App().raids->raidTitle->Text(), "Crypt of Ash  3/3");

    // The guards nearer the entrance fall first; the boss's fall on its dais ends the raid.
    const auto strike = [this](const std::function<bool()>& until) {
        // The goal is checked before each blow, so no blow follows once it is reached. After 60
        // blows, 60 * 0.5 = 30 of ticking, it gives up silently; the assertion after each call is
        // what fails the test.
        for (int blow = 0; blow < 60 && !until(); ++blow) {
            lobby.AttackNearest();
            App().SendGame("0");
            Tick(0.5);
        }
    };
    strike([&] { return objectives().starts_with("Monsters 2/3"); });
    ASSERT_EQ(objectives(), "Monsters 2/3  Levers 0/0  Lives 3/3") << "both guards fell";
    // A cell two away from the dais in Y, near enough to strike at the boss.
    const Cell dais{mapgen::RaidDaisX, mapgen::RaidDaisY + 2};
    App().movement->WalkToMapCell(mapgen::RaidMapId, dais, 0);
    // Striking resumes only once the character has arrived.
    TickUntil([&] { return App().movement->predictedCell == dais; }, 20, "the way to the dais");
    strike([this] { return App().gameWindows->Panel() == GameMenuPanel::RaidResult; });
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::RaidResult) << "the boss fell";
    // The boss counts as the third monster, after the two guards.
    EXPECT_EQ(objectives(), "Monsters 3/3  Levers 0/0  Lives 3/3");
    EXPECT_EQ(App().raids->raidOutcome, 1);
    EXPECT_EQ(App().gameWindows->Overlay()->Query<ui::Label>({}, "window-title")->Text(), "Crypt of Ash");
}

TEST_F(GroupRoadTest, ADuelWithTheSparringBotEndsInItsResult) {
    EnterField();
    App().arena->OpenDuel();
    TickUntil([this] { return App().arena->duelArenaReady; }, 10, "the duel lobby");
    Tap(WindowButton("Subscribe"));
    // `duelMode` goes from 1 in the queue to 2 in the fight and back to 0 with the result.
    TickUntil([this] { return App().arena->duelMode == 1; }, 10, "the queue");
    lobby.Command("duel bot");
    TickUntil([this] { return App().arena->duelMode == 2; }, 10, "the fight");
    ASSERT_TRUE(App().arena->duelLeaveHud->IsDisplayed());
    // Leaving a fight takes two taps: the HUD button brings up a window, and its "Forfeit" button
    // gives up.
    Tap(*App().arena->duelLeaveHud);
    Tap(WindowButton("Forfeit"));
    TickUntil([this] { return App().gameWindows->Panel() == GameMenuPanel::DuelResult; }, 10, "the result");
    EXPECT_EQ(App().arena->duelMode, 0);
    const auto heading = App().gameWindows->Overlay()->Query<ui::Label>({}, "arena-heading");
    EXPECT_EQ(heading->Text(), "Winner  Sparring Golem") << "the martial artist wins the forfeited duel";
}

TEST_F(GroupRoadTest, TwoPlayersDuelAndTheForfeitGivesTheOtherTheWin) {
    EnterPeer();
    EnterField();
    App().arena->OpenDuel();
    TickUntil([this] { return App().arena->duelArenaReady; }, 10, "the duel lobby");
    Tap(WindowButton("Subscribe"));
    // The app must be in the queue before the peer joins, so that the peer's request finds an
    // opponent waiting.
    TickUntil([this] { return App().arena->duelMode == 1; }, 10, "the queue");
    PeerSend("duel_join");
    AwaitPeer([](const std::string& p) { return p == "duel_state 2 1"; }, "the second player's fight");
    TickUntil([this] { return App().arena->duelMode == 2; }, 10, "the fight");
    Tap(*App().arena->duelLeaveHud);
    Tap(WindowButton("Forfeit"));
    TickUntil([this] { return App().gameWindows->Panel() == GameMenuPanel::DuelResult; }, 10, "the result");
    EXPECT_EQ(App().gameWindows->Overlay()->Query<ui::Label>({}, "arena-heading")->Text(), "Winner  Brin");
    // Only the start of the packet is matched, as far as the winner's name; both sides must agree
    // that Brin won.
    AwaitPeer([](const std::string& p) { return p.starts_with("duel_result 95 1 Brin|"); },
              "the result on the second player's side");
}

TEST_F(GroupRoadTest, AFamilyArenaRoundGoesFromItsLobbyToItsPodium) {
    EnterField();
    lobby.Command("arena lobby");
    TickUntil([this] { return App().gameWindows->Panel() == GameMenuPanel::FamilyArenaLobby; }, 10, "the lobby");
    ASSERT_TRUE(App().arena->familyArenaLobby);
    EXPECT_EQ(App().arena->familyArenaLobby->Self, 0);
    EXPECT_EQ(App().arena->familyArenaLobby->Queue.size(), 8U);
    Tap(WindowButton("Join"));
    // `Self` is 0 before joining and -2 once seated, which goes with index 1 of the seats, the
    // second one.
    TickUntil([this] { return App().arena->familyArenaLobby->Self == -2; }, 10, "the second seat");
    ASSERT_TRUE(App().arena->familyArenaLobby->Seats[1]);
    EXPECT_EQ(App().arena->familyArenaLobby->Seats[1]->Name, "Aria");
    // The same button that joined now offers the way back.
    EXPECT_EQ(App().arena->familyArenaJoin->Text(), "Withdraw");

    lobby.Command("arena result");
    TickUntil([this] { return App().gameWindows->Panel() == GameMenuPanel::FamilyArenaResult; }, 10, "the podium");
    EXPECT_EQ(App().gameWindows->Overlay()->QueryAll<ui::Label>({}, "arena-podium-family").size(), 3U);
    // The family and count are looked up inside the first rank's element, because all three places
    // on the podium use the same class names.
    const ui::Element* first = App().gameWindows->Overlay()->Query({}, "arena-rank-0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Query<ui::Label>({}, "arena-podium-family")->Text(), "Oak Clan");
    EXPECT_EQ(first->Query<ui::Label>({}, "arena-podium-count")->Text(), "2/2 at finish") << "Bo and Aria";
}

}  // namespace
}  // namespace quorvel
