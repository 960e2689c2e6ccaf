#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LobbyLoopback.h"
#include "app/MobileGameWindows.h"
#include "content/MobileInventory.h"
#include "economy/Gathering.h"
#include "economy/Guri.h"
#include "group/Timespaces.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneRenderable.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "play/SceneTaps.h"
#include "testserver/GameGathering.h"
#include "testserver/GamePortals.h"
#include "testserver/GameTimespaces.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Field = 1;

// The stand-in's time-space and gathering on the app's manual clock: the field's stone opens the hall, whose
// guardians fall before its exit gives the result and the reward draw; the ember stump on the field is tapped,
// walked to and gathered into the bags.
class TimespaceRoadTest : public LobbyLoopback {
protected:
    TimespaceRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }
    ~TimespaceRoadTest() override { lobby.World().SetClock(nullptr); }

    void SetUp() override {
        LobbyLoopback::SetUp();
        player = EnterWorldOnAppClock();
    }

    // What the stand-in queued goes out with its answer to the client's next packet.
    void Deliver() { App().SendGame("0"); }
    // Ticks first so that the view is current, then projects the cell's position, raised by the
    // lift, to the viewport and taps there. The scene's own picking decides what is hit, so a
    // wrong lift can miss the model standing on the cell.
    void TapCell(Cell cell, float lift) {
        Tick();
        MobileWorld& world = *App().world;
        const glm::vec3 viewport =
            world.view->WorldToViewportPoint(world.Position(cell.x, cell.y) + glm::vec3(0, lift, 0));
        App().sceneTaps->TapScene(glm::vec2(viewport));
    }
    // Compares whole label texts. With no window open it answers false, so it can be polled while
    // a window is still to come.
    bool WindowShows(std::string_view text) {
        const ElementRef& overlay = App().gameWindows->Overlay();
        if (!overlay) return false;
        const auto labels = overlay->QueryAll<ui::Label>();
        return std::ranges::any_of(labels, [text](const ui::Label* label) { return label->Text() == text; });
    }

    std::int32_t player = 0;
};

TEST_F(TimespaceRoadTest, TheStoneOpensTheHallWhichIsClearedForTheResultAndItsReward) {
    Timespaces& ts = *App().timespaces;
    const testserver::GamePortals::Stone& stone = lobby.Portals().Stones().front();
    TapCell({stone.x, stone.y}, MobileWorld::PortalPickLift);
    TickUntil([&] { return App().gameWindows->Panel() == GameMenuPanel::TimespaceEntry; }, 30, "the entry window");
    EXPECT_TRUE(Received(Text::Format("treq {0} {1} 0 0", stone.x, stone.y)));
    EXPECT_TRUE(WindowShows("Echo Hall"));
    EXPECT_TRUE(WindowShows("Level 1\u201330"));
    ui::Button* start = WindowButton("Start mission");
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(start->EnabledSelf()) << "the hall's map is on the device and the level fits";
    Headless().Tap(*start);
    TickUntil([&] { return ts.timespaceId == testserver::GameTimespaces::TimespaceId; }, 10, "the entry");
    EXPECT_EQ(App().journeys->worldMapId, mapgen::TimespaceMapId);
    EXPECT_FALSE(ts.timespaceOperation) << "the entry completed it";
    ASSERT_TRUE(ts.timespaceHud);
    EXPECT_TRUE(ts.timespaceHud->IsDisplayed());
    EXPECT_TRUE(ts.timespaceRadar->IsDisplayed());
    EXPECT_EQ(ts.timespaceRooms.size(), 2u);
    EXPECT_EQ(ts.timespaceEdges.size(), 1u) << "the exit door";
    EXPECT_EQ(ts.timespaceObjective->Text(), "The guardians wake.\nDefeat all monsters.\nDefeat 0/2");
    EXPECT_EQ(ts.timespaceClock->Text(), "05:00");

    // The exit refuses a party that has not cleared the hall.
    const Cell exit{testserver::GameTimespaces::ExitX, testserver::GameTimespaces::ExitY};
    App().movement->WalkToMapCell(mapgen::TimespaceMapId, exit, 0);
    TickUntil([&] { return Received("preq"); }, 20, "the exit request");
    // The operation was already clear before the walk, so the request has to be seen first;
    // otherwise this wait would end at once.
    TickUntil([&] { return !ts.timespaceOperation; }, 2, "the refusal of the exit");
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);

    for (int strike = 0; strike < 40 && ts.timespacePoints < 300; ++strike) {
        lobby.AttackNearest();
        Deliver();
        Tick(0.5);
    }
    ASSERT_EQ(ts.timespacePoints, 300) << "both guardians fell";
    EXPECT_EQ(ts.timespaceScore->Text(), "Score 300");
    EXPECT_EQ(ts.timespaceObjective->Text(), "The guardians wake.\nMission complete. Reach the exit.");

    // Stepping off the exit and back onto it finishes the time-space.
    App().movement->WalkToMapCell(mapgen::TimespaceMapId, {exit.x, exit.y + 3}, 0);
    // The client's predicted cell has to leave the exit before the second walk is ordered, or
    // there would be no new arrival on it.
    TickUntil([&] { return App().movement->predictedCell == Cell{exit.x, exit.y + 3}; }, 10, "off the exit");
    App().movement->WalkToMapCell(mapgen::TimespaceMapId, exit, 0);
    TickUntil([&] { return App().gameWindows->Panel() == GameMenuPanel::TimespaceResult; }, 20, "the result");
    EXPECT_TRUE(WindowShows("Mission complete"));
    EXPECT_TRUE(WindowShows("Score 300"));
    EXPECT_TRUE(WindowShows("All monsters defeated"));

    // Counted before the draw, as the bags may already hold some; the reward adds 3 to it.
    const std::int32_t jelly = CarriedAmount(2001);
    Headless().Tap(*WindowButton("Draw reward"));
    TickUntil([&] { return WindowShows("Rewards"); }, 10, "the drawn rewards");
    EXPECT_FALSE(WindowButton("Draw reward"));
    TickUntil([&] { return CarriedAmount(2001) == jelly + 3; }, 5, "the rewards in the bags");

    Headless().Tap(*WindowButton("Return"));
    TickUntil([&] { return App().journeys->worldMapId == Field && App().gameWindows->Panel() == GameMenuPanel::None; },
              10, "the way back to the field");
    EXPECT_EQ(ts.timespaceId, 0) << "the exit's arrival ends the time-space for the client too";
    Tick(1);
    EXPECT_FALSE(ts.timespaceHud->IsDisplayed());
    const auto server = lobby.World().Find(1, player);
    ASSERT_TRUE(server);
    EXPECT_LE(std::abs(server->x - stone.x), testserver::GameTimespaces::StoneReach) << "back by the stone";
}

TEST_F(TimespaceRoadTest, TheEmberStumpIsTappedWalkedToAndGathered) {
    // Built over the same world just to learn the marker's cell; the node under test is the one
    // the client receives.
    const testserver::GameGathering reference(lobby.World());
    const auto [mx, my] = reference.Marker();
    Deliver();
    TickUntil([&] { return App().gathering->gatherNode.Id == testserver::GameGathering::NodeId; }, 5, "the node");
    EXPECT_EQ(App().gathering->gatherNode.Marker, (Cell{mx, my}));
    // The field's own stump stands at the pivot the server named, and is what the tap hits.
    ASSERT_EQ(App().world->gatheringScenery.size(), 1u) << "the stump's model is bound";
    EXPECT_TRUE(App().world->gatheringScenery[0]->Enabled());
    EXPECT_FALSE(App().world->Navigation().IsWalkable(mx, my)) << "the stump blocks its cell";
    const std::int32_t embers = CarriedAmount(testserver::GameGathering::Yield);

    TapCell({mx, my}, 0.18f);
    // No tick lies between the tap and this check: the request is set by the tap itself, and the
    // walk follows from it.
    ASSERT_EQ(App().gathering->gatherRequest, testserver::GameGathering::NodeId);
    TickUntil([&] { return App().gathering->gatheringRoute.has_value(); }, 5, "the walk to the node");
    TickUntil([&] { return App().guri->guriDelay.has_value(); }, 20, "the gathering's timed action");
    EXPECT_EQ(App().guri->guriPromptText->Text(), "Gathering…");
    EXPECT_TRUE(Received("guri 2"));
    const std::string reply = Text::Format("guri 5 1 {0} 0 3", player);
    // Absent while the timed action has just begun, so the wait after it shows that the reply
    // follows the start instead of coming with it.
    EXPECT_FALSE(Received(reply));
    TickUntil([&] { return Received(reply); }, 4, "the gathering's reply");
    TickUntil([&] { return CarriedAmount(testserver::GameGathering::Yield) == embers + 1; }, 5, "the ember in the bags");
    TickUntil([&] { return App().gathering->gatherRequest == 0; }, 2, "the end of the approach");
}

}  // namespace
}  // namespace quorvel
