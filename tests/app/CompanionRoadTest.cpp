#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "combat/Companions.h"
#include "platform/core/Text.h"
#include "platform/ui/controls/Button.h"
#include "play/Journeys.h"
#include "play/JoystickActions.h"
#include "play/Movement.h"
#include "testserver/GameCompanions.h"
#include "testserver/GameWorld.h"
#include "world/MobileNavigation.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using testserver::GameCompanions;

// The character's pebble pup against the stand-in over loopback TLS, whose clock is the app's manual clock: the
// server hands it over on entry, it follows the walking character step by step as the server takes its steps, and
// it joins the character's attack on a monster, the server answering its hits.
class CompanionRoadTest : public LobbyLoopback {
protected:
    CompanionRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }
    ~CompanionRoadTest() override { lobby.World().SetClock(nullptr); }

    std::int32_t EnterField() {
        const std::int32_t player = MakeCharacter();
        lobby.World().SetClock(&Headless().Runner().GetClock());
        Press("Enter world");
        pup = GameCompanions::CompanionId(player);
        Await(
            [this] {
                const auto& tracked = App().companions->controlledCompanions;
                const auto found = tracked.find(pup);
                return App().movement->canMove && found != tracked.end() && found->second.Granted &&
                       found->second.ConditionKnown;
            },
            "the pup handed over");
        return player;
    }
    Cell ServerCell(std::int32_t player) {
        const auto at = lobby.Companions().Of(player);
        return {at.x, at.y};
    }
    std::size_t Batches(std::string_view header) const {
        const std::vector<std::string> packets = ChannelPackets();
        return static_cast<std::size_t>(
            std::ranges::count_if(packets, [&](const std::string& p) { return p.starts_with(header); }));
    }

    std::int32_t pup = 0;
};

TEST_F(CompanionRoadTest, ThePupFollowsTheWalkingCharacterAndJoinsItsAttack) {
    const std::int32_t player = EnterField();
    const Cell start = ServerCell(player);
    ASSERT_TRUE(App().world->FindActor(2, pup)) << "it stands beside the character";

    // A walk six cells away: the pup comes along, one step at a time, each taken by the server.
    MobileNavigation& grid = App().world->Navigation();
    const Cell from = App().movement->predictedCell;
    std::optional<Cell> away;
    for (const Cell step : {Cell{1, 0}, Cell{-1, 0}, Cell{0, 1}, Cell{0, -1}}) {
        const Cell goal{from.x + 6 * step.x, from.y + 6 * step.y};
        if (!away && grid.IsWalkable(goal.x, goal.y) && !grid.FindWalkPath(from, goal, 0).empty()) away = goal;
    }
    ASSERT_TRUE(away);
    App().movement->WalkToMapCell(App().journeys->worldMapId, *away, 0);
    TickUntil(
        [&] {
            return MobileNavigation::WithinWalkRange(ServerCell(player), *away, 1) && App().movement->stepEndsAt == 0;
        },
        15, "the pup beside the character at the end of the walk");
    EXPECT_GE(lobby.Companions().Of(player).steps, 4);
    EXPECT_NE(ServerCell(player), start);
    const std::string first = Text::Format("ptctl {0} 1 {1} ", App().journeys->worldMapId, pup);
    EXPECT_GE(Batches(first), 4u) << "one batch per step";

    // The character attacks the nearest monster; the pup goes for it too.
    Headless().Tap(*App().joystickActions->joystickAttack);
    const std::int32_t monster = App().joystickActions->armedJoystickTarget;
    ASSERT_NE(monster, 0);
    Headless().Tap(*App().joystickActions->joystickAttack);
    TickUntil([&] { return lobby.Companions().Of(player).attacks > 0; }, 20, "the pup's hit on the monster");
    EXPECT_EQ(App().companions->controlledCompanions.at(pup).Target, monster);
    EXPECT_TRUE(Received(Text::Format("suctl {0} 1 {1} 3 {2}", App().journeys->worldMapId, pup, monster)));
    TickUntil([&] { return !App().companions->controlledCompanions.at(pup).AttackRequested; }, 2,
              "the server's answer to the hit");
}

}  // namespace
}  // namespace quorvel
