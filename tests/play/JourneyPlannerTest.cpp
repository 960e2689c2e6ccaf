/*
 * Exercises the journey planner as plain functions over values, with no app, world or server
 * behind it. Links are read from text tokens or built by hand, filtered by travel mode and map
 * availability, and then searched for the cheapest chain. The searched chain goes back to the
 * caller as an ordered list of links, from which the summary and the gold total are made. The
 * expected routes rest on small cost sums, so a change to a crossing cost or to the distance rule
 * can change which route wins.
 */
#include "play/JourneyPlanner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

using Links = std::vector<MobileJourneyLink>;

// The last three values are the NPC, its run value and the gold. A road leaves them all at zero,
// while the warps below carry an NPC and a run value.
MobileJourneyLink Road(std::int32_t map, Cell source, std::int32_t destination, Cell arrival) {
    return {map, source, destination, arrival, 0, 0, 0};
}
MobileJourneyLink Warp(std::int32_t map, Cell source, std::int32_t destination, Cell arrival, std::int32_t gold) {
    return {map, source, destination, arrival, 7, 3, gold};
}

TEST(JourneyPlannerTest, DistanceIsTenPerStraightAndFourMorePerDiagonalCellBeyondTheReach) {
    EXPECT_EQ(JourneyPlanner::Distance({0, 0}, {3, 7}, 0), 82);
    // The reach comes off each axis before the cost is taken: 3 and 7 cells less 3 leave 0 and 4,
    // so 4 × 10 = 40. With no reach it is 7 × 10 + 3 × 4 = 82.
    EXPECT_EQ(JourneyPlanner::Distance({0, 0}, {3, 7}, 3), 40);
    EXPECT_EQ(JourneyPlanner::Distance({3, 7}, {0, 0}, 0), 82);
    EXPECT_EQ(JourneyPlanner::Distance({5, 5}, {7, 4}, 3), 0);
    constexpr std::int32_t Low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t High = std::numeric_limits<std::int32_t>::max();
    // The x gap is 4294967295 and the y gap 2147483648, both beyond 32 bits, so the subtraction
    // itself has to be done in 64 bits.
    EXPECT_EQ(JourneyPlanner::Distance({Low, Low}, {High, 0}, 0), 10 * 4294967295LL + 4 * 2147483648LL);
}

TEST(JourneyPlannerTest, WarpTokensBreakingARuleAreSkipped) {
    const std::optional<MobileJourneyLink> warp = JourneyPlanner::TryReadWorldWarp("1.10.11.501.4.2.20.21.500");
    ASSERT_TRUE(warp);
    // The token puts the NPC and its run value before the destination, while the link keeps them
    // after the arrival cell. Reading 501.4 as part of the destination would shift the fields that
    // follow.
    EXPECT_EQ(*warp, MobileJourneyLink(1, {10, 11}, 2, {20, 21}, 501, 4, 500));
    // The accepted limits: cells from 0 to 32767, a run value of 0 and a warp that costs nothing.
    EXPECT_TRUE(JourneyPlanner::TryReadWorldWarp("1.0.32767.501.0.2.0.0.0"));
    // Tokens with a missing or extra field, a value out of range, a zero map, destination or NPC,
    // text in place of a number, or gold beyond 32 bits are refused whole.
    for (const char* token : {"1.10.11.501.4.2.20.21", "1.10.11.501.4.2.20.21.500.0", "1.10.11.501.4.2.20.21.-1",
                              "1.10.11.0.4.2.20.21.5", "1.32768.11.501.4.2.20.21.5", "1.10.11.501.4.2.20.-1.5",
                              "0.10.11.501.4.2.20.21.5", "1.10.11.501.4.0.20.21.5", "1.10.11.501.-4.2.20.21.5",
                              "1.10.11.501.4.2.20.21.x", "1.10.11.501.4.2.20.21.9999999999", ""}) {
        EXPECT_FALSE(JourneyPlanner::TryReadWorldWarp(token)) << token;
    }
}

TEST(JourneyPlannerTest, ChoosesTheCheapestChainAndCostsEachKindOfCrossing) {
    // 1 → 2 by road, or 1 → 3 → 2 by two roads; a warp 1 → 2 when it is offered.
    const Links roads{Road(1, {10, 0}, 2, {0, 0}), Road(1, {0, 2}, 3, {0, 0}), Road(3, {0, 1}, 2, {0, 0})};
    struct Case {
        const char* name;
        Links links;
        Cell origin;
        Links route;
    };
    const MobileJourneyLink warp = Warp(1, {0, 5}, 2, {0, 0}, 100);
    // The warp goes into a copy, so the first two cases still plan over roads alone.
    Links withWarp = roads;
    withWarp.push_back(warp);
    const Case cases[] = {
        // Direct: 20 + 100 = 120; through 3: 20 + 20 + 20 + 10 = 70.
        {"two roads beat one long walk", roads, {0, 0}, {roads[1], roads[2]}},
        // Direct: 20 + 0 = 20; through 3: 20 + 80 + 20 + 10 = 130.
        {"one road from its portal", roads, {10, 0}, {roads[0]}},
        // The warp: 30 + d((0,0),(0,5), 3) = 30 + 20 = 50.
        {"a warp within 3 cells of its NPC", withWarp, {0, 0}, {warp}},
    };
    for (const Case& c : cases) {
        // The links into map 2 land on the target cell, so the last walk adds nothing to these
        // totals.
        const auto route = JourneyPlanner::PlanWorldJourney(c.links, 1, c.origin, 2, {0, 0});
        ASSERT_TRUE(route) << c.name;
        EXPECT_EQ(*route, c.route) << c.name;
    }
}

TEST(JourneyPlannerTest, SameMapEmptyRouteUnreachableNoneAndCyclesEnd) {
    // Maps 1 and 2 lead to each other and 4 → 5 stands apart, so a search from 1 for 5 must finish
    // after going round the cycle and report no route.
    const Links links{Road(1, {0, 0}, 2, {0, 0}), Road(2, {0, 0}, 1, {0, 0}), Road(4, {0, 0}, 5, {0, 0})};
    const auto same = JourneyPlanner::PlanWorldJourney(links, 1, {0, 0}, 1, {3, 7});
    ASSERT_TRUE(same);
    // An empty route means walking there is enough. No route at all is a missing value, so callers
    // have to tell the two apart.
    EXPECT_TRUE(same->empty());
    EXPECT_FALSE(JourneyPlanner::PlanWorldJourney(links, 1, {0, 0}, 5, {0, 0}));
    EXPECT_FALSE(JourneyPlanner::PlanWorldJourney({}, 1, {0, 0}, 2, {0, 0}));
    // An in-map road landing on the target (20) beats walking there (82).
    const Links inMap{Road(1, {0, 0}, 1, {3, 7})};
    const auto shortcut = JourneyPlanner::PlanWorldJourney(inMap, 1, {0, 0}, 1, {3, 7});
    ASSERT_TRUE(shortcut);
    EXPECT_EQ(*shortcut, inMap);
}

TEST(JourneyPlannerTest, EqualTotalsKeepTheNodeThatLeftTheOpenSetFirst) {
    // Two roads reach map 2 for the same total; the lower index leaves first and wins.
    const Links links{Road(1, {1, 0}, 2, {5, 0}), Road(1, {0, 1}, 2, {5, 0})};
    const auto route = JourneyPlanner::PlanWorldJourney(links, 1, {0, 0}, 2, {5, 0});
    ASSERT_TRUE(route);
    EXPECT_EQ(*route, Links{links[0]});
    // Lower cost first: the second road is dearer to reach but lands on the target, the first lands 2 cells off
    // for the same total (30 + 20 = 50 against 50 + 0).
    const Links unequal{Road(1, {1, 0}, 2, {7, 0}), Road(1, {3, 0}, 2, {5, 0})};
    const auto byCost = JourneyPlanner::PlanWorldJourney(unequal, 1, {0, 0}, 2, {5, 0});
    ASSERT_TRUE(byCost);
    EXPECT_EQ(*byCost, Links{unequal[0]});
}

TEST(JourneyPlannerTest, OnFootIgnoresWarpsAndOnlyAvailableMapsTakePart) {
    const Links roads{Road(1, {10, 0}, 2, {0, 0}), Road(2, {0, 0}, 3, {0, 0})};
    const Links warps{Warp(1, {0, 0}, 2, {0, 0}, 10)};
    const auto all = [](std::int32_t) { return true; };
    // Map 3 is discovered but its content is missing.
    const auto noThree = [](std::int32_t map) { return map != 3; };
    EXPECT_EQ(JourneyPlanner::JourneyLinks(roads, warps, false, all), roads);
    EXPECT_EQ(JourneyPlanner::JourneyLinks(roads, warps, true, all), (Links{roads[0], roads[1], warps[0]}));
    // The road 2 → 3 goes because its destination is unavailable, although its source map is fine.
    EXPECT_EQ(JourneyPlanner::JourneyLinks(roads, warps, true, noThree), (Links{roads[0], warps[0]}));
    // The warp is cheaper (30 against 20 + 100) but only "Quickest" takes it.
    const auto onFoot = JourneyPlanner::PlanWorldJourney(JourneyPlanner::JourneyLinks(roads, warps, false, all), 1,
                                                         {0, 0}, 2, {0, 0});
    ASSERT_TRUE(onFoot);
    EXPECT_EQ(*onFoot, Links{roads[0]});
    EXPECT_FALSE(JourneyPlanner::PlanWorldJourney(JourneyPlanner::JourneyLinks(roads, warps, true, noThree), 1,
                                                  {0, 0}, 3, {0, 0}));
}

TEST(JourneyPlannerTest, TheSummaryCountsCrossingsTeleportsAndGroupedGold) {
    EXPECT_EQ(JourneyPlanner::RouteSummary({Road(1, {}, 2, {}), Warp(2, {}, 3, {}, 1500), Warp(3, {}, 4, {}, 250000)}),
              "3 crossings · 2 teleports · 251,500 gold");
    EXPECT_EQ(JourneyPlanner::RouteSummary({}), "0 crossings · 0 teleports · 0 gold");
}

TEST(JourneyPlannerTest, RouteGoldIsSummedWithoutWrapping) {
    constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
    const Links route{Warp(1, {}, 2, {}, Most), Warp(2, {}, 3, {}, Most), Road(3, {}, 4, {})};
    // Twice 2147483647 is 4294967294, which fits only a 64-bit total. The LL makes the expected
    // product 64-bit too.
    EXPECT_EQ(JourneyPlanner::RouteGold(route), 2LL * Most);
    EXPECT_EQ(JourneyPlanner::RouteGold({}), 0);
}

}  // namespace
}  // namespace quorvel
