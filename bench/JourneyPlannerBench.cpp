// The journey planner on a road network of 500 maps: a 25 × 20 grid of maps, each joined to its four neighbours
// by a road both ways (a portal on each side of a 100 × 100 map), plus one warp in ten maps to a map far away.
// Each plan runs from a corner map to the opposite one, on foot (roads only) and "Quickest" (roads and warps).
// Reports the route size and the allocations per plan.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "AllocationCount.h"
#include "play/JourneyPlanner.h"

namespace {

using quorvel::Cell;
using quorvel::JourneyPlanner;
using quorvel::MobileJourneyLink;

constexpr std::int32_t Columns = 25;
constexpr std::int32_t Rows = 20;

std::int32_t MapAt(std::int32_t column, std::int32_t row) { return 1 + column + row * Columns; }

std::vector<MobileJourneyLink> Network(bool warps) {
    std::vector<MobileJourneyLink> links;
    const auto join = [&](std::int32_t from, Cell portal, std::int32_t to, Cell arrival) {
        links.emplace_back(from, portal, to, arrival, 0, 0, 0);
    };
    for (std::int32_t row = 0; row < Rows; ++row) {
        for (std::int32_t column = 0; column < Columns; ++column) {
            const std::int32_t map = MapAt(column, row);
            if (column + 1 < Columns) {
                join(map, {99, 50}, MapAt(column + 1, row), {1, 50});
                join(MapAt(column + 1, row), {0, 50}, map, {98, 50});
            }
            if (row + 1 < Rows) {
                join(map, {50, 99}, MapAt(column, row + 1), {50, 1});
                join(MapAt(column, row + 1), {50, 0}, map, {50, 98});
            }
        }
    }
    if (warps) {
        std::mt19937 random(500);
        std::uniform_int_distribution<std::int32_t> anyMap(1, Columns * Rows);
        for (std::int32_t map = 1; map <= Columns * Rows; map += 10) {
            links.emplace_back(map, Cell{40, 40}, anyMap(random), Cell{60, 60}, 1000 + map, 1, 250);
        }
    }
    return links;
}

void Plan(benchmark::State& state) {
    const std::vector<MobileJourneyLink> links = Network(state.range(0) != 0);
    std::size_t crossings = 0;
    const long before = quorvel::bench::Allocations();
    for (auto _ : state) {
        const auto route = JourneyPlanner::PlanWorldJourney(links, MapAt(0, 0), {10, 10}, MapAt(Columns - 1, Rows - 1),
                                                            {90, 90});
        crossings = route ? route->size() : 0;
        benchmark::DoNotOptimize(route);
    }
    state.counters["links"] = static_cast<double>(links.size());
    state.counters["crossings"] = static_cast<double>(crossings);
    state.counters["allocs/plan"] = static_cast<double>(quorvel::bench::Allocations() - before) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(Plan)->ArgName("quickest")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
