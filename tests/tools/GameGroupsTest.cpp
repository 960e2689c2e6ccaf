/*
 * Plays parties, bots and a raid through GameGroups, whose answers are pairs of a player id and a
 * packet, so each expectation also says who is told. Players' packets go in through Answer, typed
 * commands through Command, passing time through Tick and fallen monsters through CountDefeat. The
 * groups work on the test's GameWorld, where the tests look up the moved player and the raid's
 * monsters. A raid needs its lobby before mkraid can start it.
 */
#include "testserver/GameGroups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "app/GamePacket.h"
#include "group/Raids.h"
#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

using ::testing::Contains;
using ::testing::Pair;
using Lines = GameGroups::Lines;

// The lookup knows two players and gives an empty name for any other id.
GameGroups Groups(GameWorld& world) {
    return GameGroups(world, [](std::int32_t id) { return id == 1001 ? "Aria" : id == 1002 ? "Bea" : ""; });
}

// Aria (1001) in the world where a new character enters; where she stands.
WorldActor EnterAria(GameWorld& world) {
    LobbyCharacterRecord aria;
    aria.name = "Aria";
    world.Enter(aria, 1001);
    // Returned by value, so a caller keeps the position she had here even after the world moves
    // her. The lookup is dereferenced unchecked and relies on Enter having placed her.
    return *world.Find(1, 1001);
}

TEST(GameGroups, AnInvitationFormsAPartyWhosePingsReachTheOthers) {
    GameWorld world;
    GameGroups groups = Groups(world);
    EXPECT_THAT(groups.Answer(1001, "pjoin 0 1002"),
                Contains(Pair(1002, "dlgi #pjoin^3^1001 #pjoin^4^1001 233 PARTY_JOIN_REQUEST Aria")));
    const Lines joined = groups.Answer(1002, "#pjoin^3^1001");
    EXPECT_THAT(joined, Contains(Pair(1001, "pidx 1 1.1001 1.1002")));
    EXPECT_THAT(joined, Contains(Pair(1002, "pinit 1 1|1001|1|30|Aria|0|0|0")));
    EXPECT_THAT(groups.Relay(1001, {"party_ping 7 1 1 48 48 1 Aria"}),
                Contains(Pair(1002, "party_ping 7 1 1 48 48 1 Aria")));
    EXPECT_TRUE(groups.Relay(1001, {"wmap_end"}).empty());
    // A party of two does not outlive one of them leaving: the player who stayed is told pinit 0
    // and has no party either.
    EXPECT_THAT(groups.Answer(1002, "pleave"), Contains(Pair(1001, "pinit 0")));
    EXPECT_FALSE(groups.PartyOf(1001));
}

TEST(GameGroups, BotsFightEverySecondAndTheRaidsResultReadsBack) {
    GameWorld world;
    GameGroups groups = Groups(world);
    ASSERT_TRUE(groups.Command("party bot Brin", {1001}));
    const std::int32_t bot = GameGroups::FirstBot;
    // The bot shows 90 and 95 on the first tick and 80 and 90 a second later, so each fight costs
    // it 10 and 5. The tick at 0.5 falls between and must send nothing.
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
    // The client's own parser reads the packet, so a change of format on one side alone fails
    // here.
    EXPECT_TRUE(Raids::TryParseRaidResult(GamePacket(result), parsed)) << result;
    EXPECT_EQ(parsed.Name, GameGroups::RaidName);
}

TEST(GameGroups, ARaidIsFoughtInTheCryptWhoseBossEndsIt) {
    GameWorld world;
    // Kept from before the raid, because leaving it must bring her back to this map and cell.
    const WorldActor before = EnterAria(world);
    GameGroups groups = Groups(world);
    ASSERT_TRUE(groups.Command("raid lobby", {1001}));
    const Lines started = groups.Answer(1001, "mkraid");
    // Generated a second time here to learn the spawn cell, which works because the same map id
    // has to give the same map.
    const auto crypt = mapgen::GenerateMap(mapgen::RaidMapId);
    EXPECT_THAT(started, Contains(Pair(1001, Text::Format("at 1001 {0} {1} {2} 2 0 {0} 0 0", mapgen::RaidMapId,
                                                          crypt.spawnX, crypt.spawnY))));
    EXPECT_THAT(started, Contains(Pair(1001, "raidmbf 3 3 0 0 3 3 3")));
    EXPECT_EQ(world.Find(1, 1001)->mapId, mapgen::RaidMapId);
    const auto boss = world.Find(3, GameGroups::RaidBoss);
    ASSERT_TRUE(boss);
    EXPECT_EQ(boss->mapId, mapgen::RaidMapId);
    EXPECT_EQ(boss->appearance, GameGroups::BossMonster);

    struct Case {
        std::int32_t monster;
        const char* told;  // the last line, none when the fall does not count
    };
    // The rows build on each other and must keep this order. The second number of raidmbf counts
    // the guards left, from 3 3 at the start to 3 2 and 3 1.
    const Case cases[] = {
        {2001, nullptr},  // a monster of another map
        {GameGroups::RaidGuards[0], "raidmbf 3 2 0 0 3 3 3"},
        {GameGroups::RaidGuards[1], "raidmbf 3 1 0 0 3 3 3"},
        {GameGroups::RaidGuards[1], nullptr},  // it stood again: the guards are down
        {GameGroups::RaidBoss, "rdres"},
        {GameGroups::RaidBoss, nullptr},  // the raid is over
    };
    for (const Case& c : cases) {
        // CountDefeat counts a fall but leaves the monster in the world, so the second lookup of
        // the same guard or boss still finds an actor to dereference.
        const Lines told = groups.CountDefeat(*world.Find(3, c.monster));
        if (!c.told) {
            EXPECT_TRUE(told.empty()) << c.monster;
            continue;
        }
        ASSERT_FALSE(told.empty()) << c.monster;
        EXPECT_TRUE(told.back().second.starts_with(c.told)) << told.back().second;
    }
    EXPECT_THAT(
        groups.Answer(1001, "rd 2"),
        Contains(Pair(1001, Text::Format("at 1001 {0} {1} {2} 2 0 {0} 0 0", before.mapId, before.x, before.y))));
    EXPECT_EQ(world.Find(1, 1001)->mapId, before.mapId) << "back where it was";
}

TEST(GameGroups, ABotWalksBesideItsLeadAndLeavesWithTheParty) {
    GameWorld world;
    const WorldActor lead = EnterAria(world);
    GameGroups groups = Groups(world);
    ASSERT_TRUE(groups.Command("party bot Brin", {1001}));
    const std::int32_t bot = GameGroups::FirstBot;
    // Counts the lines sent to Aria that begin with the given text. An empty text matches all her
    // lines, which the last check uses to show that she is sent nothing.
    const auto seen = [](const Lines& lines, const std::string& start) {
        return std::ranges::count_if(
            lines, [&](const auto& line) { return line.first == 1001 && line.second.starts_with(start); });
    };
    const Lines first = groups.Tick(0);
    ASSERT_EQ(seen(first, Text::Format("in 1 Brin - {0} ", bot)), 1) << "shown beside its lead";
    EXPECT_EQ(seen(first, "mv "), 0);
    // It paces between the cells above and below the one beside its lead, a step a second.
    std::set<std::pair<std::int32_t, std::int32_t>> cells;
    for (int second = 1; second <= 4; ++second) {
        const Lines step = groups.Tick(second);
        ASSERT_EQ(seen(step, Text::Format("mv 1 {0} ", bot)), 1) << second;
        // The assertion above guarantees a matching line, so the result of find_if can be
        // dereferenced. The step's cell is in fields 3 and 4.
        const auto fields = Text::SplitFields(
            std::ranges::find_if(step, [](const auto& line) { return line.second.starts_with("mv "); })->second);
        const std::int32_t x = *Text::TryParseInt(fields[3]);
        const std::int32_t y = *Text::TryParseInt(fields[4]);
        EXPECT_LE(std::abs(x - lead.x), 2) << second;
        EXPECT_LE(std::abs(y - lead.y), 2) << second;
        EXPECT_TRUE(world.Walkable(lead.mapId, x, y));
        // A set keeps equal cells once, so two or more entries prove that the bot changed its
        // place and did not just repeat one step.
        cells.emplace(x, y);
    }
    EXPECT_GE(cells.size(), 2U) << "it walks";
    EXPECT_THAT(groups.Answer(1001, "pleave"), Contains(Pair(1001, Text::Format("out 1 {0}", bot))));
    EXPECT_EQ(seen(groups.Tick(10), ""), 0) << "gone with the party";
}

}  // namespace
}  // namespace quorvel::testserver
