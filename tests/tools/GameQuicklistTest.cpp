/*
 * Drives the quickbar and the timed buffs with raw request lines and compares the packets they
 * return. The quickbar steps share one GameQuicklist, so each answer depends on the edits before
 * it, and the kept bar is read back at the end through Token and a second Enter. The buff test
 * works the same way on one GameBuffs, with the time passed in as a plain number, so no clock is
 * involved.
 */
#include "testserver/GameQuicklist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testserver/GameBuffs.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;

TEST(GameQuicklistTest, EditsChangeTheKeptBarAndAreEchoedPlaceByPlace) {
    GameQuicklist quicklist;
    const Packets entry = quicklist.Enter(7);
    ASSERT_EQ(entry.size(), 3u);
    EXPECT_EQ(entry[0],
              "qslot 0 1.1.0 1.1.1 1.1.2 1.1.3 1.1.4 7.7.-1 7.7.-1 7.7.-1 7.7.-1 7.7.-1 0.1.0 1.3.973 "
              "7.7.-1 7.7.-1 7.7.-1");
    struct Step {
        const char* packet;
        Packets answer;
    };
    // The first row puts 1.1.5 in bar 0, place 6; the fourth moves it to bar 2, place 0, so its
    // answer names the filled place and the emptied one. A place moved onto itself is echoed once
    // and keeps its content.
    const Step steps[] = {
        {"qset 1 0 6 1 5", {"qset 0 6 1.1.5"}},
        {"qset 1 2 14 3 975", {"qset 2 14 1.3.975"}},
        {"qset 0 1 3 2 17", {"qset 1 3 0.2.17"}},
        {"qset 2 2 0 0 6", {"qset 2 0 1.1.5", "qset 0 6 7.7.-1"}},
        {"qset 2 0 0 0 0", {"qset 0 0 1.1.0"}},
        {"qset 3 0 1", {"qset 0 1 7.7.-1"}},
        {"qset 0 1 3 3 17", {}},  // bag 3
        {"qset 1 0 15 1 5", {}},
        {"qset 1 3 0 1 5", {}},
        {"qset 1 0 0 2 5", {}},
        {"qset 4 0 0", {}},
        {"qslot 0", {}},
    };
    for (const auto& step : steps) EXPECT_EQ(quicklist.Answer(7, step.packet), step.answer) << step.packet;
    EXPECT_EQ(quicklist.Token(7, 2, 0), "1.1.5");
    EXPECT_EQ(quicklist.Token(7, 0, 1), GameQuicklist::EmptyToken);
    EXPECT_EQ(quicklist.Enter(7)[2].substr(0, 14), "qslot 2 1.1.5 ") << "kept for the next entry";
    EXPECT_EQ(quicklist.Token(8, 0, 0), GameQuicklist::EmptyToken) << "a character that never entered";
}

TEST(GameBuffsTest, BuffsStartOnTheGuardStanceOrOnRequestAndEndOnTime) {
    GameBuffs buffs;
    EXPECT_EQ(buffs.Answer(7, "u_s 3 1 7", 100), (Packets{"bf 1 7 0.4.100"}));
    EXPECT_TRUE(buffs.Answer(7, "u_s 3 1 8", 100).empty()) << "on someone else";
    EXPECT_TRUE(buffs.Answer(7, "u_s 2 1 7", 100).empty());
    EXPECT_EQ(buffs.Apply(7, 1, 30, 101), "bf 1 7 0.1.30");
    EXPECT_TRUE(buffs.TakeExpired(7, 103.9).empty());
    // Durations count tenths of a second: 30 from 101 ends at 104, and the stance's 100 from 100
    // ends at 110. The end is told with duration 0.
    EXPECT_EQ(buffs.TakeExpired(7, 104), (Packets{"bf 1 7 0.1.0"}));
    EXPECT_TRUE(buffs.TakeExpired(7, 109.9).empty());
    EXPECT_EQ(buffs.TakeExpired(7, 110), (Packets{"bf 1 7 0.4.0"}));
    EXPECT_TRUE(buffs.TakeExpired(7, 200).empty());
}

}  // namespace
}  // namespace quorvel::testserver
