/*
 * Plans a journey with Dijkstra's algorithm in which the nodes are links, not maps: standing at a
 * link's arrival cell is one state, and an edge is the walk from there to the next link plus a
 * fixed cost for taking it. TryReadWorldWarp turns text tokens into links, JourneyLinks picks the
 * ones a plan may use, and PlanWorldJourney searches them. Gold plays no part in the search;
 * RouteGold and RouteSummary add it up for the finished route.
 */
#include "play/JourneyPlanner.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

#include "app/MobileLanguage.h"
#include "platform/core/Text.h"

namespace quorvel {

namespace {

constexpr std::int32_t MaxWarpCoordinate = 32767;

// The links grouped by the map they start on, each group in index order.
class LinksByMap {
public:
    using Key = std::pair<std::int32_t, std::int32_t>;

    explicit LinksByMap(const std::vector<MobileJourneyLink>& links) {
        order_.reserve(links.size());
        for (std::size_t i = 0; i < links.size(); ++i) order_.emplace_back(links[i].Map, static_cast<std::int32_t>(i));
        // Pairs sort by map, then by index, so each map's links end up side by side in their
        // original order.
        std::sort(order_.begin(), order_.end());
    }
    // The links leaving `map`, as (map, index) pairs.
    std::pair<const Key*, const Key*> From(std::int32_t map) const {
        // The lowest and highest possible index bracket the map's group. A map without links gives
        // two equal pointers, an empty range.
        constexpr auto Least = std::numeric_limits<std::int32_t>::min();
        const auto first = std::lower_bound(order_.begin(), order_.end(), Key{map, Least});
        const auto last = std::upper_bound(first, order_.end(), Key{map, std::numeric_limits<std::int32_t>::max()});
        return {order_.data() + (first - order_.begin()), order_.data() + (last - order_.begin())};
    }

private:
    std::vector<Key> order_;
};

}  // namespace

std::int64_t JourneyPlanner::Distance(Cell a, Cell b, std::int32_t reach) {
    const auto axis = [reach](std::int32_t from, std::int32_t to) {
        // Widened to 64 bits before subtracting, so cells at opposite extremes cannot overflow.
        // The reach is taken off each axis and stops at zero.
        return std::max<std::int64_t>(0, std::llabs(std::int64_t{from} - to) - reach);
    };
    const std::int64_t dx = axis(a.x, b.x);
    const std::int64_t dy = axis(a.y, b.y);
    // From (0, 0) to (5, 2) with reach 0 this is 10 * 5 + 4 * 2 = 58; with reach 3 the axes shrink
    // to 2 and 0, which gives 20.
    return 10 * std::max(dx, dy) + 4 * std::min(dx, dy);
}

std::optional<MobileJourneyLink> JourneyPlanner::TryReadWorldWarp(std::string_view token) {
    const std::vector<std::string> parts = Text::Split(token, '.');
    if (parts.size() != 9) return std::nullopt;
    std::array<std::int32_t, 9> values{};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::optional<std::int32_t> value = Text::TryParseInt(parts[i]);
        if (!value) return std::nullopt;
        values[i] = *value;
    }
    const auto coordinate = [](std::int32_t value) { return value >= 0 && value <= MaxWarpCoordinate; };
    const auto [map, sx, sy, npc, argument, destination, ax, ay, gold] = values;
    if (map <= 0 || npc <= 0 || destination <= 0 || argument < 0 || gold < 0 || !coordinate(sx) || !coordinate(sy) ||
        !coordinate(ax) || !coordinate(ay)) {
        return std::nullopt;
    }
    // The token names the NPC and its argument before the destination, while the link takes them
    // after the arrival cell.
    return MobileJourneyLink(map, {sx, sy}, destination, {ax, ay}, npc, argument, gold);
}

std::optional<std::vector<MobileJourneyLink>> JourneyPlanner::PlanWorldJourney(
    const std::vector<MobileJourneyLink>& links, std::int32_t originMap, Cell origin, std::int32_t targetMap,
    Cell target) {
    // Costs are sums of non-negative parts, so −1 can never be a real cost.
    constexpr std::int64_t Unset = -1;
    constexpr std::int32_t Start = -1;
    // Node k is kept at k + 1, so that the start (−1) has slot 0.
    std::vector<std::int64_t> cost(links.size() + 1, Unset);
    std::vector<std::int32_t> predecessor(links.size() + 1, Start);
    const auto mapOf = [&](std::int32_t node) { return node == Start ? originMap : links[node].Destination; };
    const auto cellOf = [&](std::int32_t node) { return node == Start ? origin : links[node].Arrival; };
    const LinksByMap byMap(links);

    using Entry = std::pair<std::int64_t, std::int32_t>;
    std::vector<Entry> storage;
    storage.reserve(links.size() + 1);
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open(std::greater<>{}, std::move(storage));
    cost[0] = 0;
    open.emplace(0, Start);
    std::int64_t bestTotal = std::numeric_limits<std::int64_t>::max();
    std::optional<std::int32_t> best;
    while (!open.empty()) {
        const auto [c, k] = open.top();
        open.pop();
        // Entries leave the queue in rising cost and the last walk adds zero or more, so nothing
        // still queued can beat the best total.
        if (c >= bestTotal) break;
        // A link that was reached more cheaply is queued again instead of updated; its older,
        // dearer entry is skipped here.
        if (c != cost[k + 1]) continue;
        const std::int32_t map = mapOf(k);
        const Cell cell = cellOf(k);
        // Reaching the target map does not end the search, because the last walk counts too. An
        // arrival at cost 20 with 10 straight cells left totals 120 and loses to one at cost 50
        // with 2 cells left, which totals 70.
        if (map == targetMap) {
            const std::int64_t total = c + Distance(cell, target, 0);
            if (total < bestTotal) {
                bestTotal = total;
                best = k;
            }
        }
        const auto [first, last] = byMap.From(map);
        for (auto entry = first; entry != last; ++entry) {
            const std::int32_t j = entry->second;
            const MobileJourneyLink& link = links[j];
            const bool teleport = link.IsTeleport();
            // With the link 5 straight cells away, a road adds 20 + 50 = 70, while a teleport,
            // usable from 3 cells off, adds 30 + 20 = 50.
            const std::int64_t next =
                c + (teleport ? TeleportCost : RoadCost) + Distance(cell, link.Source, teleport ? TeleportReach : 0);
            std::int64_t& recorded = cost[j + 1];
            if (recorded != Unset && next >= recorded) continue;
            recorded = next;
            predecessor[j + 1] = k;
            open.emplace(next, j);
        }
    }
    if (!best) return std::nullopt;
    std::vector<MobileJourneyLink> route;
    // Predecessors lead from the last link back to the start, hence the reversal below. When the
    // start itself is best, the loop does not run and the route is empty, which differs from none.
    for (std::int32_t node = *best; node != Start; node = predecessor[node + 1]) route.push_back(links[node]);
    std::reverse(route.begin(), route.end());
    return route;
}

std::vector<MobileJourneyLink> JourneyPlanner::JourneyLinks(const std::vector<MobileJourneyLink>& roads,
                                                            const std::vector<MobileJourneyLink>& warps, bool quickest,
                                                            const std::function<bool(std::int32_t)>& available) {
    std::vector<MobileJourneyLink> links;
    const auto take = [&](const std::vector<MobileJourneyLink>& from) {
        for (const MobileJourneyLink& link : from) {
            if (available(link.Map) && available(link.Destination)) links.push_back(link);
        }
    };
    take(roads);
    // Link indexes break ties between equal costs in the planner's queue, so roads placed first
    // are taken up before warps.
    if (quickest) take(warps);
    return links;
}

std::string JourneyPlanner::RouteSummary(const std::vector<MobileJourneyLink>& route) {
    const auto teleports =
        std::count_if(route.begin(), route.end(), [](const auto& link) { return link.IsTeleport(); });
    // The crossings include the teleports: two roads and one teleport read as 3 crossings and 1
    // teleport.
    return Text::Format(
        MobileLanguage::Text("{0} crossings · {1} teleports · {2} gold", "{0} passages · {1} téléportations · {2} or"),
        route.size(), teleports, MobileLanguage::Number(RouteGold(route)));
}

std::int64_t JourneyPlanner::RouteGold(const std::vector<MobileJourneyLink>& route) {
    std::int64_t gold = 0;
    for (const MobileJourneyLink& link : route) gold += link.Gold;
    return gold;
}

}  // namespace quorvel
