/*
 * Drives the encyclopedia in a headless app whose connection records what is sent. Tests select
 * entries or load the index, hand answer packets straight to the encyclopedia and move time past
 * the six-second wait. They then compare the requests sent with the state of the records: pending,
 * failed or ready. The later tests check that waits begun before a reset, a new connection or the
 * app's end change nothing afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "content/Encyclopedia.h"
#include "platform/engine/SceneObject.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;
// In sending order, since comparing vectors compares order too.
const Texts MonsterRequests{"itemary monster 1203", "itemary monster-icons 1203", "bestiary_loc 1203"};

class EncyclopediaRequestsTest : public testing::Test {
protected:
    // Entering the world may send packets of its own; clearing them leaves only what the test
    // causes.
    EncyclopediaRequestsTest() : connection(headless.EnterWorld(77)) { connection.sent.clear(); }

    // The method hides the class of the same name inside the fixture, hence the qualified return
    // type.
    quorvel::Encyclopedia& Encyclopedia() { return *headless.App().encyclopedia; }
    // Follows the current pointer on each call. ResetEncyclopedia swaps the data, so a reference
    // kept across it would not show the new one.
    MobileEncyclopediaData& Data() { return *Encyclopedia().encyclopediaData; }
    // What the encyclopedia sent, without the connection's keep-alive.
    Texts Requests() const { return connection.SentStartingWith({"itemary", "bestiary"}); }
    // Bypasses the connection, then runs a frame so that whatever was waiting for the packets can
    // go on.
    void Answer(const Texts& packets) {
        for (const auto& packet : packets) Encyclopedia().HandleEncyclopediaPacket(GamePacket(packet));
        headless.Step();
    }

    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(EncyclopediaRequestsTest, IndexPagesFollowEachOtherUntilTheLastEnds) {
    Encyclopedia().LoadEncyclopediaIndex();
    headless.Step();
    EXPECT_EQ(Requests(), Texts{"itemary list 0"});
    // The end packet names page 40 as the next one, and the request for it follows; the -1 in the
    // later end packet finishes the index. Two entries here and one there make the three counted
    // below.
    Answer({"itemary_list 0 1^2^3^Sword 40^5^7^Cap", "itemary_list_end 0 40"});
    EXPECT_EQ(Requests(), (Texts{"itemary list 0", "itemary list 40"}));
    headless.Advance(5.9);
    Answer({"itemary_list 40 41^1^1^Ring", "itemary_list_end 40 -1"});
    headless.Advance(6.1);  // both pages' waits over: neither was a failure
    EXPECT_EQ(Requests().size(), 2u);
    EXPECT_TRUE(Data().IndexReady());
    EXPECT_FALSE(Encyclopedia().encyclopediaIndexFailed);
    EXPECT_EQ(Data().Index.size(), 3u);
}

TEST_F(EncyclopediaRequestsTest, AnIndexPageThatNeverEndsStopsTheLoadAfterSixSeconds) {
    Encyclopedia().LoadEncyclopediaIndex();
    headless.Step();
    Answer({"itemary_list 0 1^2^3^Sword"});
    // 5.9 seconds is just inside the wait and the further 0.2 just past it. The cursor stays at
    // page 0 while the page is awaited and turns to -1 once the load is given up.
    headless.Advance(5.9);
    EXPECT_EQ(Data().Cursor(), 0);
    headless.Advance(0.2);
    EXPECT_EQ(Data().Cursor(), -1);
    EXPECT_FALSE(Data().IndexReady());
    EXPECT_TRUE(Encyclopedia().encyclopediaIndexFailed);
    EXPECT_EQ(Data().Index.size(), 1u) << "what arrived stays";

    Encyclopedia().LoadEncyclopediaIndex();  // the retry starts afresh
    EXPECT_FALSE(Encyclopedia().encyclopediaIndexFailed);
    EXPECT_TRUE(Data().Index.empty());
}

TEST_F(EncyclopediaRequestsTest, WithoutAConnectionTheIndexFailsAtOnce) {
    headless.App().game.reset();
    Encyclopedia().LoadEncyclopediaIndex();
    // One frame and no waiting: the failure does not depend on the time-out.
    headless.Step();
    EXPECT_TRUE(Encyclopedia().encyclopediaIndexFailed);
    EXPECT_TRUE(Requests().empty());
}

TEST_F(EncyclopediaRequestsTest, MonstersAreAskedForOnlyWhenMissingOrFailed) {
    Encyclopedia().SelectEncyclopediaEntry(1203);
    headless.Step();
    EXPECT_EQ(Requests(), MonsterRequests);
    EXPECT_EQ(Encyclopedia().encyclopediaMonster, 1203);
    // The monster's name arrives but no end packet does, so the record still fails when the wait
    // runs out.
    Answer({"itemary_monster 1203 27 8801 Grey%20wolf"});
    headless.Advance(6.1);
    ASSERT_TRUE(Data().Monsters[1203].Failed);
    EXPECT_FALSE(Data().Monsters[1203].Pending);

    connection.sent.clear();
    Encyclopedia().SelectEncyclopediaEntry(1203);  // failed: asked again, keeping the name
    headless.Step();
    EXPECT_EQ(Requests(), MonsterRequests);
    EXPECT_FALSE(Data().Monsters[1203].Failed);
    // The name came from the first, failed attempt, with its %20 read as a space.
    EXPECT_EQ(Data().Monsters[1203].Info.Name, "Grey wolf");
    // With the end packets in, the wait passes without marking the record failed.
    Answer({"itemary_drop_end 1203", "itemary_skill_icons_end 1203", "bestiary_loc_end 1203"});
    headless.Advance(6.1);
    EXPECT_FALSE(Data().Monsters[1203].Failed);

    connection.sent.clear();
    Encyclopedia().SelectEncyclopediaEntry(1203);  // complete: nothing is sent
    headless.Step();
    EXPECT_TRUE(Requests().empty());
}

TEST_F(EncyclopediaRequestsTest, ALateAnswerFillsOnlyTheRetriedItem) {
    // Makes the selection below count as an item, not a monster.
    Encyclopedia().encyclopediaShowsItems = true;
    Encyclopedia().SelectEncyclopediaEntry(1012);
    headless.Step();
    headless.Advance(6.1);
    ASSERT_TRUE(Data().Items[1012].Failed);
    Answer({"itemary_begin 1012", "itemary_end 1012"});  // too late: the failed record takes nothing
    EXPECT_FALSE(Data().Items[1012].Ready);

    Encyclopedia().SelectEncyclopediaEntry(1012);
    headless.Step();
    // The list was not cleared in between, so it holds the first request and the retry.
    EXPECT_EQ(Requests(), (Texts{"itemary item 1012", "itemary item 1012"}));
    Answer({"itemary_begin 1012", "itemary_source 1012 1 -1 0 0 Quest Reward Given", "itemary_end 1012"});
    // Outlasts the retry's wait too, which must not fail a record that is already complete.
    headless.Advance(6.1);
    EXPECT_TRUE(Data().Items[1012].Ready);
    EXPECT_FALSE(Data().Items[1012].Failed);
    EXPECT_EQ(Encyclopedia().encyclopediaItem, 1012);
}

TEST_F(EncyclopediaRequestsTest, LeavingTheGameDropsPendingTimeOuts) {
    Encyclopedia().SelectEncyclopediaEntry(1203);
    Encyclopedia().LoadEncyclopediaIndex();
    headless.Step();
    // Keeps the old data reachable after the reset, to see whether a leftover time-out still
    // writes to it.
    const auto before = Encyclopedia().encyclopediaData;
    Encyclopedia().ResetEncyclopedia();
    EXPECT_NE(Encyclopedia().encyclopediaData, before);
    EXPECT_EQ(Encyclopedia().encyclopediaMonster, -1);
    headless.Advance(6.1);
    EXPECT_FALSE(before->Monsters[1203].Failed);
    // A time-out that still ran would have turned this cursor to -1, as an unfinished page does.
    EXPECT_EQ(before->Cursor(), 0);
    EXPECT_FALSE(Encyclopedia().encyclopediaIndexFailed);
}

// The app can go while its requests wait for an answer (the runtime's frame goes on): their time-outs then touch
// nothing of it.
TEST_F(EncyclopediaRequestsTest, TheWaitsOfAGoneAppTouchNothing) {
    Encyclopedia().SelectEncyclopediaEntry(1203);
    Encyclopedia().LoadEncyclopediaIndex();
    headless.Step();
    headless.App().Object().Destroy();
    headless.Step();
    // The app is gone, so the runner is stepped directly past the six seconds. There is nothing
    // left to compare: the test passes by getting through these frames.
    headless.Runner().Step(1, 6.1);
    headless.Runner().Step(1);
}

TEST_F(EncyclopediaRequestsTest, ANewConnectionDropsTheTimeOutsOfTheOldOne) {
    Encyclopedia().SelectEncyclopediaEntry(1203);
    headless.Step();
    headless.Connect();
    headless.Advance(6.1);
    // Still pending and not failed: the old connection's wait ended without touching the record.
    EXPECT_TRUE(Data().Monsters[1203].Pending);
    EXPECT_FALSE(Data().Monsters[1203].Failed);
}

}  // namespace
}  // namespace quorvel
