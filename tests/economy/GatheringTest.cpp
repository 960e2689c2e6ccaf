/*
 * Checks the gathering packets as plain parsing, then plays whole gatherings in a headless world
 * on the manual clock. A tap on the node sends one request and starts a deadline; a gather_walk
 * for the same node brings the route, and a delay packet sets how long the action may still take.
 * A hit, a blocked target or the removal of the node clears the request. Packets take effect in a
 * frame, so the fixture steps once after each one before a test reads the Gathering and Movement
 * fields.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "app/MobileApp.h"
#include "economy/Gathering.h"
#include "platform/core/Text.h"
#include "platform/scene/Camera.h"
#include "play/Movement.h"
#include "play/StatusHud.h"
#include "support/HeadlessApp.h"
#include "support/RecordingConnection.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;
// Two cells along x from where the player enters, so the approach to the cell at y + 1 needs a
// real route.
constexpr Cell Marker{Entry.x + 2, Entry.y};

TEST(GatheringPackets, NodeAndWalkFormsAreStrict) {
    std::int32_t map = 0, id = 0;
    glm::vec3 pivot{};
    Cell cell;
    // The pivot arrives in thousandths: 1500 becomes 1.5 and -250 becomes -0.25. The last two
    // numbers are the cell, read as they stand.
    ASSERT_TRUE(Gathering::TryGatherNode(GamePacket("gather_node 1 12 3 -1 1500 0 -250 20 31"), map, id, pivot, cell));
    EXPECT_EQ(id, 12);
    EXPECT_EQ(cell, (Cell{20, 31}));
    EXPECT_FLOAT_EQ(pivot.x, 1.5f);
    EXPECT_FLOAT_EQ(pivot.z, -0.25f);
    // Id 0 is taken only in this short form, which says that the map has no node now.
    ASSERT_TRUE(Gathering::TryGatherNode(GamePacket("gather_node 1 0"), map, id, pivot, cell));
    EXPECT_EQ(id, 0);
    // One broken rule a line: id 0 in the long form, 0 in place of -1, the short form with a real
    // id, map 0, a third number of 70000, a cell below 0, a cell past 32767 and a negative id.
    for (const char* bad : {"gather_node 1 0 3 -1 1500 0 -250 20 31", "gather_node 1 12 3 0 1500 0 -250 20 31",
                            "gather_node 1 12", "gather_node 0 12 3 -1 1500 0 -250 20 31",
                            "gather_node 1 12 70000 -1 1500 0 -250 20 31", "gather_node 1 12 3 -1 1500 0 -250 -1 31",
                            "gather_node 1 12 3 -1 1500 0 -250 20 32768", "gather_node 1 -3"}) {
        EXPECT_FALSE(Gathering::TryGatherNode(GamePacket(bad), map, id, pivot, cell)) << bad;
    }
    ASSERT_TRUE(Gathering::TryGatherWalk(GamePacket("gather_walk 1 12 21 31"), map, id, cell));
    EXPECT_EQ(cell, (Cell{21, 31}));
    // Unlike gather_node, a walk must name a node, so id 0 is refused here.
    for (const char* bad : {"gather_walk 1 0 21 31", "gather_walk 1 12 21", "gather_walk 1 12 x 31"}) {
        EXPECT_FALSE(Gathering::TryGatherWalk(GamePacket(bad), map, id, cell)) << bad;
    }
}

// Gathering in the world on the manual clock.
class GatheringTest : public ::testing::Test {
protected:
    GatheringTest() : connection(headless.EnterWorld(Player)) {
        connection.Receive(Text::Format("cond 1 {0} 0 0 10", Player));
        headless.Step();
        Receive(Text::Format("gather_node {0} 12 3 -1 0 0 0 {1} {2}", HeadlessApp::MapId, Marker.x, Marker.y));
    }

    MobileApp& App() { return headless.App(); }
    Gathering& Node() { return *App().gathering; }
    void Receive(const std::string& line) {
        connection.Receive(line);
        headless.Step();
    }
    std::vector<std::string> Requests() const { return connection.SentStartingWith({"gather "}); }
    // Projects the marker's cell, raised by 0.18, through the world's camera, so the tap lands on
    // the node wherever the view stands. The result tells whether the tap was consumed.
    bool TapNode() {
        MobileWorld& world = *App().world;
        const glm::vec3 p =
            world.view->WorldToViewportPoint(world.Position(Marker.x, Marker.y) + glm::vec3(0, 0.18f, 0));
        return Node().TryGatheringTap({p.x, p.y});
    }
    void Walk(Cell to) { Receive(Text::Format("gather_walk {0} 12 {1} {2}", HeadlessApp::MapId, to.x, to.y)); }

    // Must stay above connection: members are initialised in this order, and connection is bound
    // to what EnterWorld returns.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(GatheringTest, ATapAsksOnceWithinItsDeadline) {
    ASSERT_EQ(Node().gatherNode.Id, 12);
    EXPECT_TRUE(TapNode());
    EXPECT_TRUE(TapNode()) << "swallowed";
    EXPECT_EQ(Requests(), std::vector<std::string>{"gather 12"});
    // Just past the 4 s deadline, so a well-formed answer for the right node must still be
    // ignored.
    headless.Advance(4.05);
    Walk({Marker.x, Marker.y + 1});
    EXPECT_FALSE(App().movement->walkRoute) << "the answer came after 4 s";
    EXPECT_TRUE(TapNode());
    EXPECT_EQ(Requests().size(), 2u) << "a lapsed request is asked again";
    Receive(Text::Format("gather_node {0} 12 3 -1 0 0 0 {1} {2}", HeadlessApp::MapId, Marker.x, Marker.y));
    EXPECT_EQ(Node().gatherRequest, 12) << "the same node again changes nothing";
    Receive(Text::Format("gather_node {0} 0", HeadlessApp::MapId));
    EXPECT_EQ(Node().gatherNode.Id, 0);
    EXPECT_EQ(Node().gatherRequest, 0);
    EXPECT_FALSE(TapNode());
}

TEST_F(GatheringTest, TheWalkTheTimedActionAndTheHitsThatEndIt) {
    ASSERT_TRUE(TapNode());
    Receive(Text::Format("gather_walk {0} 13 {1} {2}", HeadlessApp::MapId, Marker.x, Marker.y + 1));
    EXPECT_FALSE(Node().gatheringRoute) << "another node";
    Walk(Entry);
    // A route that is set but empty means the player has arrived; an unset one means that no walk
    // was accepted.
    ASSERT_TRUE(Node().gatheringRoute) << "standing on the target starts no walk";
    EXPECT_TRUE(Node().gatheringRoute->empty());
    // An accepted walk replaces the 4 s wait for the answer with 30 s counted from this frame.
    EXPECT_DOUBLE_EQ(Node().gatherDeadline, headless.Now() + 30);

    Receive(Text::Format("dm 1 {0} 0", Player));
    EXPECT_EQ(Node().gatherRequest, 12) << "a hit of 0 leaves the approach";
    Receive(Text::Format("delay 3000 4 #guri^5^1^{0}^0^3", Player));
    EXPECT_DOUBLE_EQ(Node().gatherDeadline, headless.Now() + 4) << "received on this frame: its end and 1 s more";
    Receive(Text::Format("dm 1 {0} 1", Player));
    EXPECT_EQ(Node().gatherRequest, 0);

    ASSERT_TRUE(TapNode());
    Walk({Marker.x, Marker.y + 1});
    ASSERT_TRUE(App().movement->walkRoute);
    EXPECT_EQ(App().movement->walkRoute->back(), (Cell{Marker.x, Marker.y + 1}));
    Receive(Text::Format("delay 0 4 #guri^5^1^{0}^0^3", Player));
    EXPECT_EQ(Node().gatherRequest, 0) << "a gathering of 0 ms ends the approach at once";
    EXPECT_FALSE(App().movement->walkRoute) << "with its route";
}

TEST_F(GatheringTest, ABlockedSpotEndsTheApproachSilently) {
    ASSERT_TRUE(TapNode());
    // The answer names the right node, so only its target cell can end the approach.
    Walk({0, 0});
    EXPECT_EQ(Node().gatherRequest, 0);
    EXPECT_EQ(App().statusHud->statusNotice, "");
}

}  // namespace
}  // namespace quorvel
