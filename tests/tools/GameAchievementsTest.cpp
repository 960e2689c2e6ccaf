/*
 * Drives the test server's achievements with request lines and compares the packets they answer.
 * Claims change the state kept for a player, so the order of requests within a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testserver/GameAchievements.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;
constexpr std::int32_t Player = 1001, Other = 1002;

// Only Other resolves to a character; any other id is unknown to the lookup, which the last sheet
// request relies on.
GameAchievements Made() {
    return GameAchievements([](std::int32_t id) -> std::optional<LobbyCharacterRecord> {
        if (id != Other) return std::nullopt;
        LobbyCharacterRecord borin;
        borin.name = "Borin";
        borin.classId = 4;
        borin.level = 12;
        return borin;
    });
}

TEST(GameAchievements, ListsAnswerEachFormAndClaimsAddThePoints) {
    GameAchievements achievements = Made();
    const Packets entry = achievements.Enter(Player);
    ASSERT_EQ(entry.size(), 3u);
    EXPECT_EQ(entry[2], "achvsummary 0 2 1.2.0.1 2.2.0.0 3.1.0.1");
    const Packets section = achievements.Answer(Player, "achvlist 4 section 1");
    ASSERT_EQ(section.size(), 3u);
    EXPECT_EQ(section[0], "achvinit 4 1 2 101/First%20steps/Premiers%20pas");
    EXPECT_TRUE(section[1].starts_with("achv 101 1 0 10 1 First^steps ")) << section[1];
    const Packets found = achievements.Answer(Player, "achvlist 5 search en SLIME");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], "achvinit 5 0 1 -");
    EXPECT_EQ(achievements.Answer(Player, "achvlist 6 reveal 301").size(), 2u);
    EXPECT_EQ(achievements.Answer(Player, "achvclaim 201"), Packets{}) << "not ready";
    // Claiming 101 adds its 10 points and lowers the ready count from 2 to 1; section 1 goes from
    // 0 claimed and 1 ready to 1 and 0. Claiming all then adds 25 more, 35 in total, and a second
    // try has nothing left to answer.
    EXPECT_EQ(achievements.Answer(Player, "achvclaim 101"), Packets{"achvsummary 10 1 1.2.1.0 2.2.0.0 3.1.0.1"});
    EXPECT_EQ(achievements.Answer(Player, "achvclaimall"), Packets{"achvsummary 35 0 1.2.1.0 2.2.0.0 3.1.1.0"});
    EXPECT_EQ(achievements.Answer(Player, "achvclaimall"), Packets{});
}

TEST(GameAchievements, AnotherCharactersSheetHasItsThirtyNineFields) {
    GameAchievements achievements = Made();
    const Packets sheet = achievements.Answer(Player, "req_info 1 1002");
    ASSERT_EQ(sheet.size(), 2u);
    EXPECT_TRUE(sheet[0].starts_with("tc_info 12 Borin 1 20 4 ")) << sheet[0];
    std::size_t fields = 1;
    // Counts separators, starting from one: 38 spaces make 39 fields.
    for (const char c : sheet[0]) fields += c == ' ';
    EXPECT_EQ(fields, 39u);
    EXPECT_EQ(sheet[1], "achvpts 1002 0");
    EXPECT_EQ(achievements.Answer(Player, "req_info 1 1003"), Packets{}) << "not in the world";
}

}  // namespace
}  // namespace quorvel::testserver
