/*
 * Follows items on the ground from the packet that shows them to the flight that ends a pickup.
 * The in and drop packets create markers keyed by item id, a tap or ApproachGroundItem sets the
 * destination, and the get request leaves once the player is beside the item. A delay packet then
 * runs a progress bar whose reply is sent at its end, and the server's get removes the marker.
 * Each stage needs the one before it, so the later tests begin with Ask.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "economy/GroundItems.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;
constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;

// Ground items on the manual clock: markers from the packets, the tap, the pickup request and its bar.
class GroundItemsTest : public ::testing::Test {
protected:
    GroundItemsTest() : connection(headless.EnterWorld(Player)) {
        connection.Receive(Text::Format("cond 1 {0} 0 0 10", Player));
        headless.Step();
    }

    MobileApp& App() { return headless.App(); }
    GroundItems& Items() { return *App().groundItems; }
    void Receive(const std::string& line) {
        connection.Receive(line);
        headless.Step();
    }
    // The labels under a marker's icon box, in order.
    Texts Labels(std::int32_t id) {
        // Child 0 of the icon box is skipped, and the cast passes over children that are not
        // labels, so the result holds only the captions.
        Texts texts;
        const auto& box = *Items().groundItems.at(id).Marker->Children().front();
        for (std::size_t i = 1; i < box.Children().size(); ++i) {
            if (auto* label = dynamic_cast<ui::Label*>(box.Children()[i].get())) texts.push_back(label->Text());
        }
        return texts;
    }
    Texts Requests() const { return connection.SentStartingWith({"get ", "#get"}); }
    // The item beside the player, asked for: the request is on its way.
    void Ask(std::int32_t id) {
        // One cell from the player no walk is needed, so a single short advance is enough for the
        // request to go out. A failed ASSERT here returns from Ask only, not from the test that
        // called it.
        Receive(Text::Format("in 9 2001 {0} {1} {2} 1 0 0 -1", id, Entry.x + 1, Entry.y));
        Items().ApproachGroundItem(id);
        headless.Advance(0.02);
        ASSERT_EQ(Requests().back(), Text::Format("get 1 {0} {1}", Player, id));
    }

    // Declared before connection, which is bound to the result of EnterWorld on this object.
    HeadlessApp headless;
    RecordingConnection& connection;
};

// An item met on entering a map and one dropped in sight look the same: a marker, with no actor standing there.
TEST_F(GroundItemsTest, WhatLiesOnTheGroundIsAMarkerAndNoActor) {
    // Counted before the packets, so the comparison holds whatever actors the map starts with.
    const std::size_t actors = App().world->actors.size();
    Receive("in 9 2001 88 10 12 3 0 0 -1");
    Receive("in 9 1000 89 11 12 1 0 0 0");
    // The drop form has the same order as the in form without its leading 9: vnum, id, x, y,
    // amount.
    Receive("drop 2001 90 12 12 3 0 0 0");
    EXPECT_EQ(Items().groundItems.size(), 3u);
    EXPECT_EQ(App().world->actors.size(), actors);
    EXPECT_EQ(App().world->FindActor(GroundItems::ActorType, 88), nullptr);
    EXPECT_EQ(App().world->FindActor(GroundItems::ActorType, 89), nullptr);
}

TEST_F(GroundItemsTest, MarkersFromThePackets) {
    Receive("in 9 2001 88 10 12 3 0 0 -1");
    ASSERT_TRUE(Items().groundItems.contains(88));
    EXPECT_EQ(Items().groundItems.at(88).Cell, (Cell{10, 12}));
    EXPECT_EQ(Items().groundItems.at(88).IconOffset, 0);
    EXPECT_EQ(Labels(88), Texts{"Slime Jelly (3)"});

    Receive("in 9 2001 88 10 12 3 0 0 -1 quest");
    EXPECT_EQ(Items().groundItems.at(88).IconOffset, -22) << "the icon 22 pixels lower, the same id replaced";
    EXPECT_EQ(Labels(88), (Texts{"Slime Jelly (3)", "(Quest)"}));

    // This item gets a map button instead of captions, and its offset is 22 the other way.
    Receive("in 9 1000 89 10 12 1 0 0 0");
    ASSERT_TRUE(Items().groundItems.contains(89));
    EXPECT_TRUE(Items().groundItems.at(89).MapButton);
    EXPECT_TRUE(Labels(89).empty());
    EXPECT_EQ(Items().groundItems.at(89).IconOffset, 22);

    // In turn: a field too many, vnum 0, amount 0, a drop cut short and a negative id. The count
    // stays at 2, the markers 88 and 89 from above.
    for (const char* dropped : {"in 9 1000 90 10 12 1 0 0 0 0", "in 9 0 91 10 12 1 0 0 -1", "in 9 2001 92 10 12 0 0 0 -1",
                                "drop 2001 93 10", "in 9 2001 -1 10 12 1 0 0 -1"}) {
        Receive(dropped);
        EXPECT_EQ(Items().groundItems.size(), 2u) << dropped;
    }
    Receive("out 9 89");
    Receive("get 3 2001 88 0 0");
    EXPECT_TRUE(Items().groundItems.empty()) << "a monster picker: gone without a flight";
    EXPECT_TRUE(Items().collectedItems.empty());
}

TEST_F(GroundItemsTest, ATapPicksTheMarkerWithinEighteenPanelPixels) {
    Receive(Text::Format("in 9 2001 88 {0} {1} 1 0 0 -1", Entry.x + 3, Entry.y));
    headless.Step();
    // A reference into groundItems, usable only while marker 88 stays there.
    const GroundItems::GroundItem& item = Items().groundItems.at(88);
    ASSERT_TRUE(item.Visible);
    // 19 pixels misses and 18 still hits, so the limit is inclusive. The miss is tried first
    // because a hit sets pickupDestination, which must still be unset after it.
    EXPECT_FALSE(Items().TryPickGroundItem({item.PanelPoint.x + 19, item.PanelPoint.y}));
    EXPECT_FALSE(Items().pickupDestination);
    EXPECT_TRUE(Items().TryPickGroundItem({item.PanelPoint.x, item.PanelPoint.y + 18}));
    EXPECT_EQ(Items().pickupDestination, 88);
    ASSERT_TRUE(App().movement->walkRoute) << "two cells away: a walk to the cell beside it";
    EXPECT_EQ(App().movement->walkRoute->back(), (Cell{Entry.x + 2, Entry.y}));
}

TEST_F(GroundItemsTest, TheDelayRunsTheBarAndSendsItsReply) {
    Ask(88);
    const std::string reply = Text::Format("#get^1^{0}^88^1", Player);
    // Each line differs from the accepted one in a single point: a duration of 0, one of 70000 ms,
    // another player in the reply, a kind of 1 instead of 0, and item 89 while 88 was asked for.
    for (const std::string& ignored : Texts{"delay 0 0 " + reply, "delay 70000 0 " + reply, "delay 1500 0 #get^1^78^88^1",
                                      "delay 1500 1 " + reply, "delay 1500 0 #get^1^77^89^1"}) {
        Receive(ignored);
        EXPECT_FALSE(Items().groundPickupAction) << ignored;
    }
    Receive("delay 1500 0 " + reply);
    ASSERT_TRUE(Items().groundPickupAction);
    ASSERT_TRUE(Items().pickupProgress);
    // 1.4 s of the 1.5 s leaves only the first request; 0.11 s more brings the total to 1.51 s and
    // the reply goes out.
    headless.Advance(1.4);
    EXPECT_EQ(Requests().size(), 1u);
    headless.Advance(0.11);
    EXPECT_EQ(Requests().back(), reply) << "sent in the first frame at or after the end";
    EXPECT_FALSE(Items().groundPickupAction);
    EXPECT_FALSE(Items().pickupProgress);

    // The server's answer: the item flies to the player's head for 0.28 s.
    Receive(Text::Format("get 1 {0} 88 0", Player));
    // The marker goes at once, and the flight lives on in collectedItems until its time is over.
    EXPECT_FALSE(Items().groundItems.contains(88));
    ASSERT_EQ(Items().collectedItems.size(), 1u);
    headless.Advance(0.3);
    EXPECT_TRUE(Items().collectedItems.empty());
}

TEST_F(GroundItemsTest, MovingOffTheCellBreaksTheBarWithoutAReply) {
    Ask(88);
    Receive(Text::Format("delay 1500 0 #get^1^{0}^88^1", Player));
    ASSERT_TRUE(Items().groundPickupAction);
    // Writing the predicted cell directly moves the player off the starting cell without a walk or
    // a packet, so the next frame has only this change to react to.
    App().movement->predictedCell = {Entry.x, Entry.y + 1};
    headless.Advance(0.02);
    EXPECT_FALSE(Items().groundPickupAction);
    // Runs well past the 1.5 s end, to show that the reply is dropped and not merely late.
    headless.Advance(2);
    EXPECT_EQ(Requests().size(), 1u) << "nothing but the request";
}

}  // namespace
}  // namespace quorvel
