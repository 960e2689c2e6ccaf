#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "play/MobileJourneyLink.h"
#include "world/Cell.h"

namespace quorvel {

// The cheapest chain of crossings between two map cells. Stateless; main thread.
struct JourneyPlanner {
    // A teleport is taken from within this many cells of its NPC, the journey runner's walk reach.
    static constexpr std::int32_t TeleportReach = 3;
    static constexpr std::int64_t RoadCost = 20;
    static constexpr std::int64_t TeleportCost = 30;

    // 10 per straight and 4 more per diagonal cell beyond `reach` on either axis; 64-bit so that no pair of
    // cells overflows.
    static std::int64_t Distance(Cell a, Cell b, std::int32_t reach);

    // A "map.x.y.npc.argument.destination.x.y.gold" token of the world map's warp list; none when it breaks a rule.
    static std::optional<MobileJourneyLink> TryReadWorldWarp(std::string_view token);

    // The crossings in travel order from `origin` on `originMap` to `target` on `targetMap`, empty when both are
    // on the same map and walking there is cheapest; none when no chain of links reaches the target map. Costs
    // are 64-bit sums.
    static std::optional<std::vector<MobileJourneyLink>> PlanWorldJourney(const std::vector<MobileJourneyLink>& links,
                                                                          std::int32_t originMap, Cell origin,
                                                                          std::int32_t targetMap, Cell target);

    // The links a plan runs over: the roads in the order received, then the warps when `quickest`; a link takes
    // part only when both its maps are available (discovered, with their content at hand).
    static std::vector<MobileJourneyLink> JourneyLinks(const std::vector<MobileJourneyLink>& roads,
                                                       const std::vector<MobileJourneyLink>& warps, bool quickest,
                                                       const std::function<bool(std::int32_t)>& available);

    // The gold a route costs, summed without wrapping.
    static std::int64_t RouteGold(const std::vector<MobileJourneyLink>& route);
    // The travel prompt's second line: crossings, teleports and the gold they cost.
    static std::string RouteSummary(const std::vector<MobileJourneyLink>& route);
};

}  // namespace quorvel
