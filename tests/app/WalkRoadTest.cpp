/*
 * Moves the player by joystick, by tap and by direct calls, then compares where the client
 * believes it is, where the server has it and where its actor is drawn. The fixture puts the
 * character on the generated map's spawn cell before it enters, so the tests can reckon their
 * cells from there. Time passes on the runner's clock, which the server's world shares, so steps
 * and server checks advance together as a test ticks. The packets sent are compared as a whole
 * list where the batching matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "app/MobilePage.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Preferences.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "play/Movement.h"
#include "support/ActorViewport.h"
#include "support/WalkSupport.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;
constexpr std::int32_t Map = 1;

// Walking in the world of the stand-in, whose clock is the app's manual clock: the client's predicted walk in
// "walk" batches, the server's check of each, its corrections and its wandering monsters.
class WalkRoadTest : public LobbyLoopback {
protected:
    WalkRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }
    ~WalkRoadTest() override { lobby.World().SetClock(nullptr); }

    void SetUp() override {
        LobbyLoopback::SetUp();
        player = MakeCharacter();
        // The world keeps this pointer, which is why the destructor resets it.
        lobby.World().SetClock(&Headless().Runner().GetClock());
        const mapgen::GeneratedMap generated = mapgen::GenerateMap(Map);
        spawn = {generated.spawnX, generated.spawnY};
        // The character is placed before "Enter world" is pressed, so the client starts on the
        // same cell the tests use as their origin.
        lobby.World().Place(player, Map, spawn.x, spawn.y);
        Press("Enter world");
        Await([this] { return App().movement->canMove; }, "the world entry");
    }

    // The server's own view of the player. With no such actor it gives {-1, -1}, which matches no
    // cell of the map, so a comparison fails instead of reading an empty result.
    Cell ServerCell() {
        const auto actor = lobby.World().Find(1, player);
        return actor ? Cell{actor->x, actor->y} : Cell{-1, -1};
    }
    // The walk packets in the order they were sent. Comparing the full list also proves that no
    // extra batch went out.
    Texts Walks() {
        Texts walks;
        for (const std::string& packet : ChannelPackets()) {
            if (packet.starts_with("walk ")) walks.push_back(packet);
        }
        return walks;
    }
    // A finger on the joystick pushed fully towards `input` (x right, y up).
    void PressJoystick(ui::Vec2 input, bool down) {
        ui::Element& stick = *App().movement->joystick;
        ui::Panel& panel = *App().panel;
        panel.Update(Headless().Now());
        const ui::Rect content = stick.ContentRect();
        const float radius = 0.4f * content.width;
        // The push is 0.4 of the width from the centre. With a content box 100 wide starting at x
        // 0, an input of (1, 0) lands at x 90. The y term is subtracted because panel coordinates
        // grow downwards while the input's y points up.
        const ui::Vec2 local{content.x + content.width / 2 + input.x * radius,
                             content.y + content.height / 2 - input.y * radius};
        const ui::Vec2 at = panel.PanelToScreen(stick.LocalToWorld(local));
        Headless().Runner().Inject([&panel, at, down] {
            down ? panel.PointerDown({1, 0, at, 0}) : panel.PointerUp({1, 0, at, 0});
        });
        // One frame with no time in it: the press or release is handled, but no walking time
        // passes.
        Headless().Runner().Step(1, 0.0);
    }
    // The packet expected at normal speed, whose last number is the speed: cell (12, 34) gives
    // "walk 12 34 0 10".
    std::string Walk(Cell cell) const { return Text::Format("walk {0} {1} 0 10", cell.x, cell.y); }

    std::int32_t player = 0;
    Cell spawn;
};

TEST_F(WalkRoadTest, AJoystickHoldWalksInBatchesTheServerAccepts) {
    // The run has to be open for all 7 cells, or an obstacle would change the batches expected
    // below.
    const auto heading = OpenJoystickHeading(*App().world, spawn, 7, false);
    ASSERT_TRUE(heading) << "no open straight run from the spawn";
    PressJoystick(heading->input, true);
    const Cell last = CellAlong(spawn, heading->step, 7);
    // The stick is let go while the seventh step is still under way: that step finishes, and no
    // eighth one starts.
    TickUntil([&] { return App().movement->stepEndsAt > 0 && App().movement->stepCell == last; }, 10,
              "the step onto the last cell");
    PressJoystick(heading->input, false);
    TickUntil([&] { return App().movement->playerCell == last; }, 10, "the arrival on the last cell");

    // Speed 10: straight runs of 3 cells, then the rest when the joystick lets go.
    EXPECT_EQ(Walks(),
              (Texts{Walk(CellAlong(spawn, heading->step, 3)), Walk(CellAlong(spawn, heading->step, 6)), Walk(last)}));
    EXPECT_EQ(ServerCell(), last);
    EXPECT_EQ(App().movement->predictedCell, last) << "no correction came";
    EXPECT_TRUE(App().world->PlayerAtCell(last));
}

TEST_F(WalkRoadTest, TheServersCorrectionSnapsAPredictionThatRanTooFastBack) {
    const auto heading = OpenJoystickHeading(*App().world, spawn, 6, false);
    ASSERT_TRUE(heading);
    // A client that believes it runs at three times its speed reports six cells at once.
    App().movement->moveSpeed = 30;
    PressJoystick(heading->input, true);
    const Cell last = CellAlong(spawn, heading->step, 6);
    TickUntil([&] { return App().movement->stepEndsAt > 0 && App().movement->stepCell == last; }, 10,
              "the step onto the last cell");
    PressJoystick(heading->input, false);
    // The correction has also ended any step in progress, so the player is not merely passing
    // through.
    TickUntil([&] { return App().movement->playerCell == spawn && App().movement->stepEndsAt == 0; }, 10,
              "the correction back to the spawn");

    // A single packet carries all six cells with the claimed speed of 30, where speed 10 would
    // have sent one after three cells.
    EXPECT_EQ(Walks(), Texts{Text::Format("walk {0} {1} 0 30", last.x, last.y)});
    EXPECT_EQ(ServerCell(), spawn);
    EXPECT_EQ(App().movement->predictedCell, spawn);
    // A little time for the drawn actor to follow; the checks above concern the logical cells
    // only.
    Tick(0.2);
    EXPECT_TRUE(App().world->PlayerAtCell(spawn)) << "the actor is back on the server's cell";
}

TEST_F(WalkRoadTest, AStepIntoABlockedCellIsCorrected) {
    // The blocked cell nearest to the spawn, and the open cell beside it the player walks to first.
    MobileNavigation& grid = App().world->Navigation();
    std::optional<std::pair<Cell, Cell>> wall;
    // Each ring scans the whole square around the spawn, so ring 2 covers 25 cells, including
    // those ring 1 has already ruled out. The first match ends all three loops. A match needs a
    // walkable cell directly at its lower-x side, from which the step into the wall is a single
    // cell.
    for (std::int32_t ring = 1; ring < 40 && !wall; ++ring) {
        for (std::int32_t dy = -ring; dy <= ring && !wall; ++dy) {
            for (std::int32_t dx = -ring; dx <= ring && !wall; ++dx) {
                const Cell cell{spawn.x + dx, spawn.y + dy};
                const Cell beside{cell.x - 1, cell.y};
                if (!grid.IsWalkable(cell.x, cell.y) && grid.IsWalkable(beside.x, beside.y)) wall = {{cell, beside}};
            }
        }
    }
    ASSERT_TRUE(wall);
    const auto [blocked, beside] = *wall;
    App().movement->WalkToMapCell(Map, beside, 0);
    // Both conditions are needed: the route can be used up while its last step is still being
    // walked.
    TickUntil([&] { return !App().movement->walkRoute && App().movement->stepEndsAt == 0; }, 30,
              "the walk beside the wall");
    ASSERT_EQ(ServerCell(), beside);

    App().movement->predictedCell = blocked;  // as a client that lets its actor through the wall
    // Called directly, since no step leads into a blocked cell: only the prediction was changed,
    // and this reports it to the server.
    App().movement->SendWalk();
    TickUntil([&] { return App().movement->playerCell == beside; }, 10, "the correction back beside the wall");
    EXPECT_EQ(ServerCell(), beside);
    EXPECT_EQ(App().movement->predictedCell, beside);
    Tick(0.2);
    EXPECT_TRUE(App().world->PlayerAtCell(beside));
}

TEST_F(WalkRoadTest, ATapOnTheGroundWalksThereByThePathFinder) {
    Headless().Prefs().SetInt("quorvel.options.tap-to-walk", 1);
    ui::Panel& panel = *App().panel;
    panel.Update(Headless().Now());
    // A point of the scene to the upper right of the player, where the ground is open.
    glm::vec2 viewport{0.62f, 0.62f};
    Cell destination;
    ASSERT_TRUE(App().world->TryPickGroundCell(viewport, destination));
    // The same path finder is asked beforehand for the route the tap should produce. The test then
    // compares with the route's last cell rather than with the picked one.
    const std::deque<Cell> route = App().world->Navigation().FindWalkPath(spawn, destination, 0);
    ASSERT_FALSE(route.empty());
    const Cell end = route.back();

    const ui::Vec2 at = panel.PanelToScreen(ViewportPanelPoint(App(), viewport));
    // Press and release share one point and one injected call, so the pointer does not move or
    // rest between them and counts as a tap.
    Headless().Runner().Inject([&panel, at] {
        panel.PointerDown({1, 0, at, 0});
        panel.PointerUp({1, 0, at, 0});
    });
    Headless().Runner().Step(1, 0.0);
    ASSERT_TRUE(App().movement->walkRoute);
    // A step already begun has left the route, so it is added back: of 5 cells, 4 remain in
    // walkRoute while the first is being walked.
    EXPECT_EQ(App().movement->walkRoute->size() + (App().movement->stepEndsAt > 0 ? 1 : 0), route.size());
    TickUntil([&] { return !App().movement->walkRoute && App().movement->stepEndsAt == 0; }, 30,
              "the end of the route");
    EXPECT_EQ(App().movement->predictedCell, end);
    EXPECT_EQ(ServerCell(), end) << "every batch of the route was accepted";
}

TEST_F(WalkRoadTest, MonstersWanderOnTheGridWithMoves) {
    // The positions before any of the ticks below, to be matched by id afterwards.
    const auto before = lobby.World().Actors(Map);
    // The keep-alive carries the moves of the seconds before it.
    for (int round = 0; round < 3; ++round) Tick(MobileApp::KeepaliveSeconds);
    std::size_t moved = 0;
    for (const auto& actor : lobby.World().Actors(Map)) {
        if (actor.type != 3) continue;
        const auto was = std::find_if(before.begin(), before.end(), [&](const auto& a) { return a.id == actor.id; });
        ASSERT_NE(was, before.end());
        // Movement is only counted, as a monster may stay where it is or come back to its cell;
        // the client must show the server's cell either way.
        if (was->x != actor.x || was->y != actor.y) ++moved;
        const MobileSceneActor* shown = App().world->FindActor(3, actor.id);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Cell, (Cell{actor.x, actor.y})) << actor.id;
    }
    // Without this the loop would also pass on a map where nothing moved, or with no monsters at
    // all.
    EXPECT_GT(moved, 0u);
}

}  // namespace
}  // namespace quorvel
