#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "combat/Skills.h"
#include "economy/GroundItems.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/JoystickActions.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "support/ActorViewport.h"
#include "testserver/GameWorld.h"
#include "world/MobileDamageNumbers.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"
#include "world/MobileWorldAudio.h"

namespace quorvel {
namespace {

// Fighting a monster of the field against the stand-in over loopback TLS, whose clock is the app's manual clock:
// the joystick's attack button picks the nearest monster, a second press walks the character into range and
// casts the blade; each attack brings the character's hit and the monster's strike back as floating numbers and
// sounds, the attack repeats while the monster stands, it falls on the third hit (34, 43, 52 of its 100 hit
// points) and stands again a few seconds later. The same fight goes alike against a stand-in that takes up each
// packet at once and one that takes 50 ms for each, as on a busy machine.
class CombatRoadTest : public LobbyLoopback, public testing::WithParamInterface<double> {
protected:
    CombatRoadTest() {
        login.entries = {"0:0:0:1.1.Aster"};
        lobby.SetAnswerDelay(GetParam());
    }
    ~CombatRoadTest() override { lobby.World().SetClock(nullptr); }

    void EnterField() {
        App().worldAudio->SetSink([this](const MobileWorldAudio::SoundEvent& event) { heard.push_back(event); });
        MakeCharacter();
        lobby.World().SetClock(&Headless().Runner().GetClock());
        Press("Enter world");
        Await(
            [this] {
                const ButtonRef& attack = App().joystickActions->joystickAttack;
                return App().movement->canMove && App().skills->basicAttacks.Primary != 0 && attack &&
                       attack->EnabledSelf();
            },
            "the field with the attack button");
    }
    MobileDamageNumbers& Numbers() { return *App().damageNumbers; }
    bool HasNumber(std::int32_t type, std::int32_t width) {
        return std::ranges::any_of(Numbers().numbers, [&](const MobileDamageNumbers::NumberView& number) {
            return number.Type == type && number.Width == width;
        });
    }
    bool Heard(std::int32_t sample) const {
        return std::ranges::any_of(heard, [&](const MobileWorldAudio::SoundEvent& event) {
            return event.Source == MobileWorldAudio::Channel::Effects && event.Number == sample;
        });
    }
    std::size_t Casts(std::int32_t monster) const {
        const std::string cast = Text::Format("u_s 0 3 {0}", monster);
        const std::vector<std::string> packets = ChannelPackets();
        return static_cast<std::size_t>(std::ranges::count(packets, cast));
    }
    bool Fallen(std::int32_t monster) {
        const MobileSceneActor* actor = App().world->FindActor(3, monster);
        return !actor || actor->Defeated;
    }

    // A finger's tap at a point of the HUD page given as a viewport point (x from the left, y from the bottom).
    void TapViewport(glm::vec2 viewport) {
        ui::Panel& panel = *App().panel;
        const ui::Vec2 at = panel.PanelToScreen(ViewportPanelPoint(App(), viewport));
        Headless().Runner().Inject([&panel, at] {
            panel.PointerDown({1, 0, at, 0});
            panel.PointerUp({1, 0, at, 0});
        });
        AwaitNetwork();
    }
    // The viewport point of an open cell three cells from `from` that a tap takes for the ground, with no actor or
    // loot under it.
    std::optional<glm::vec2> OpenGroundNear(Cell from) {
        MobileWorld& world = *App().world;
        for (const Cell step : {Cell{3, 0}, Cell{-3, 0}, Cell{0, 3}, Cell{0, -3}, Cell{3, 3}, Cell{-3, -3}}) {
            const Cell cell{from.x + step.x, from.y + step.y};
            if (!world.Navigation().IsWalkable(cell.x, cell.y)) continue;
            const glm::vec2 viewport(world.view->WorldToViewportPoint(world.Position(cell.x, cell.y)));
            Cell picked;
            if (world.PickActor(viewport).id == 0 && world.TryPickGroundCell(viewport, picked) && picked == cell &&
                App().groundItems->groundItems.end() ==
                    std::ranges::find_if(App().groundItems->groundItems,
                                         [&](const auto& item) { return item.second.Cell == cell; })) {
                return viewport;
            }
        }
        return std::nullopt;
    }

    std::vector<MobileWorldAudio::SoundEvent> heard;
};

TEST_P(CombatRoadTest, TheAttackButtonFightsTheNearestMonsterUntilItFallsAndItStandsAgain) {
    EnterField();
    EXPECT_TRUE(App().joystickActions->joystickAttackIcon->GetTexture()) << "the blade's icon";
    EXPECT_TRUE(App().joystickActions->joystickSecondaryAttack->IsDisplayed()) << "the bow";

    // The first press picks and marks the monster, the second attacks it.
    Headless().Tap(*App().joystickActions->joystickAttack);
    const std::int32_t monster = App().joystickActions->armedJoystickTarget;
    ASSERT_NE(monster, 0);
    EXPECT_EQ(App().targetHud->selectedTarget, (ActorKey{3, monster}));
    Headless().Tap(*App().joystickActions->joystickAttack);
    ASSERT_TRUE(App().skills->repeatingAttack || App().skills->awaitingAttackCast == 0);

    const Cell start = App().movement->predictedCell;
    TickUntil([&] { return Casts(monster) > 0 && App().skills->awaitingAttackCast < 0; }, 8,
              "the walk into range and the cast");
    EXPECT_NE(App().movement->predictedCell, start);
    const std::vector<std::string> packets = ChannelPackets();
    const auto cast = std::ranges::find(packets, Text::Format("u_s 0 3 {0}", monster));
    EXPECT_TRUE(std::any_of(packets.begin(), cast, [](const std::string& p) { return p.starts_with("walk "); }))
        << "the walk into range reached the server before the cast";
    ASSERT_GE(Numbers().numbers.size(), 2u) << "the hit and the strike back came with the cast's answer";
    // 34 on the monster in blue (two cells), 11 on the character in red from the monster.
    EXPECT_TRUE(HasNumber(3, 2 * 31));
    EXPECT_TRUE(HasNumber(1, 2 * 31));
    EXPECT_TRUE(Heard(211) && Heard(212)) << "the blade's cast and hit";
    const ElementRef first = Numbers().numbers.front().Element;
    EXPECT_FALSE(first->IsVisible()) << "a strike's number waits 0.32 s";
    EXPECT_EQ(App().skills->SkillCooldownSeconds(0, Headless().Now()), 1) << "the blade's 0.8 s from its use";
    TickUntil([&] { return first->IsVisible(); }, 0.5, "the strike's number");
    EXPECT_GT(first->LayoutRect().width, 0);
    EXPECT_EQ(App().joystickActions->joystickAttackCooldown->Text(), "1");

    // The attack repeats on its own while the monster stands.
    TickUntil([&] { return Fallen(monster); }, 12, "the third hit felling the monster");
    EXPECT_EQ(Casts(monster), 3u);
    EXPECT_TRUE(Heard(213)) << "the impact follows the hit";
    TickUntil([&] { return !App().skills->repeatingAttack && !App().skills->pendingAttack; }, 3,
              "the end of the repeated attack");
    for (int frame = 0; frame < 120; ++frame) Tick();  // two seconds more
    EXPECT_EQ(Casts(monster), 3u) << "nothing more once it has fallen";
    EXPECT_EQ(App().world->FindActor(3, monster), nullptr) << "gone once it has fallen";

    // The monster stands again once its time is up; the keep-alive or any packet brings its spawn.
    Tick(testserver::GameWorld::RespawnSeconds);
    App().SendGame("pulse 0 0");
    AwaitNetwork();
    ASSERT_NE(App().world->FindActor(3, monster), nullptr) << "the spawn came with the answer";
    EXPECT_FALSE(Fallen(monster));
}

// After a kill the character sits down by itself beside the loot. With tap-to-walk on, a tap on the open ground gets
// it up and walks; seated again, a double tap on a standing monster gets it up and attacks that monster.
TEST_P(CombatRoadTest, AfterAKillTheSeatedCharacterWalksOnAGroundTapAndAttacksOnADoubleTap) {
    Headless().Prefs().SetInt("quorvel.options.tap-to-walk", 1);
    EnterField();
    Headless().Tap(*App().joystickActions->joystickAttack);
    const std::int32_t monster = App().joystickActions->armedJoystickTarget;
    ASSERT_NE(monster, 0);
    Headless().Tap(*App().joystickActions->joystickAttack);
    TickUntil([&] { return Fallen(monster); }, 14, "the monster's fall");
    const auto seated = [this] { return App().movement->playerResting && !App().movement->pendingPlayerRest; };
    TickUntil(seated, MobileSceneActor::IdleRestDelay + 3, "the automatic rest after the kill");
    ASSERT_FALSE(App().groundItems->groundItems.empty()) << "the loot beside the character";

    const Cell from = App().movement->predictedCell;
    const std::optional<glm::vec2> ground = OpenGroundNear(from);
    ASSERT_TRUE(ground);
    const std::size_t sent = ChannelPackets().size();
    TapViewport(*ground);
    TickUntil(
        [&] {
            const std::vector<std::string> packets = ChannelPackets();
            return std::any_of(packets.begin() + static_cast<std::ptrdiff_t>(sent), packets.end(),
                               [](const std::string& packet) { return packet.starts_with("walk "); });
        },
        5, "the walk reaching the server");
    EXPECT_NE(App().movement->predictedCell, from);
    TickUntil(seated, 10, "the automatic rest after the walk");

    const std::int32_t next = App().world->NearbyMonster(30, 0);
    ASSERT_NE(next, 0);
    TapViewport(ActorViewport(*App().world, 3, next));
    Tick(0.07);
    TapViewport(ActorViewport(*App().world, 3, next));
    TickUntil([&] { return Casts(next) > 0; }, 12, "the attack on the next monster");
    EXPECT_FALSE(App().movement->playerResting);
}

INSTANTIATE_TEST_SUITE_P(AnswerDelays, CombatRoadTest, testing::Values(0.0, 0.05));

}  // namespace
}  // namespace quorvel
