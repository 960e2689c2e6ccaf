#include "testserver/GameGroups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/GamePacket.h"
#include "group/Raids.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

using ::testing::Contains;
using ::testing::Pair;
using Lines = GameGroups::Lines;

GameGroups Groups() {
    return GameGroups([](std::int32_t id) { return id == 1001 ? "Aria" : id == 1002 ? "Bea" : ""; });
}

TEST(GameGroups, AnInvitationFormsAPartyWhosePingsReachTheOthers) {
    GameGroups groups = Groups();
    EXPECT_THAT(groups.Answer(1001, "pjoin 0 1002"),
                Contains(Pair(1002, "dlgi #pjoin^3^1001 #pjoin^4^1001 233 PARTY_JOIN_REQUEST Aria")));
    const Lines joined = groups.Answer(1002, "#pjoin^3^1001");
    EXPECT_THAT(joined, Contains(Pair(1001, "pidx 1 1.1001 1.1002")));
    EXPECT_THAT(joined, Contains(Pair(1002, "pinit 1 1|1001|1|30|Aria|0|0|0")));
    EXPECT_THAT(groups.Relay(1001, {"party_ping 7 1 1 48 48 1 Aria"}),
                Contains(Pair(1002, "party_ping 7 1 1 48 48 1 Aria")));
    EXPECT_TRUE(groups.Relay(1001, {"wmap_end"}).empty());
    EXPECT_THAT(groups.Answer(1002, "pleave"), Contains(Pair(1001, "pinit 0")));
    EXPECT_FALSE(groups.PartyOf(1001));
}

TEST(GameGroups, BotsFightEverySecondAndTheRaidsResultReadsBack) {
    GameGroups groups = Groups();
    ASSERT_TRUE(groups.Command("party bot Brin", {1001}));
    const std::int32_t bot = GameGroups::FirstBot;
    EXPECT_THAT(groups.Tick(0), Contains(Pair(1001, Text::Format("pst 1 {0} 1 90 95 0 0 1 2", bot))));
    EXPECT_TRUE(groups.Tick(0.5).empty()) << "once a second";
    EXPECT_THAT(groups.Tick(1), Contains(Pair(1001, Text::Format("pst 1 {0} 1 80 90 0 0 1", bot))));

    const auto lobby = groups.Command("raid lobby", {1001});
    ASSERT_TRUE(lobby);
    ASSERT_TRUE(groups.Answer(1001, "mkraid").size() > 0);
    const auto cleared = groups.Command("raid clear", {1001});
    ASSERT_TRUE(cleared);
    const std::string result = cleared->back().second;
    Raids::RaidResult parsed;
    EXPECT_TRUE(Raids::TryParseRaidResult(GamePacket(result), parsed)) << result;
    EXPECT_EQ(parsed.Name, GameGroups::RaidName);
}

}  // namespace
}  // namespace quorvel::testserver
