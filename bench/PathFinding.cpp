// Route search on a 256 × 256 walk grid with obstacles: MobileNavigation::FindWalkPath (scratch reused between
// searches) beside a plain textbook A* of its own (std::priority_queue, per-search arrays, the grid's walkable cells
// copied to a byte array) with the same steps, costs and estimate, on the same start and destination cells; the
// setup checks that both find routes of the same cost. Counts the allocations per search after warm-up, and how
// many of them the returned route itself needs (a std::deque of that many cells).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <compare>
#include <cstdlib>
#include <deque>
#include <queue>
#include <random>
#include <stdexcept>
#include <vector>

#include "AllocationCount.h"
#include "world/MobileNavigation.h"

namespace {

using quorvel::Cell;
using quorvel::MobileNavigation;
using Route = std::deque<Cell>;

constexpr int Side = 256;

// A quarter of the cells blocked at random, and walls every 32 rows and columns with a few gaps, so that routes
// have to find their way round.
std::vector<std::uint8_t> ObstacleGrid() {
    std::vector<std::uint8_t> file(4 + Side * Side, 0);
    file[0] = file[2] = Side & 255;
    file[1] = file[3] = Side >> 8;
    std::mt19937 random(256);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            const bool wall = (x % 32 == 16 && y % 64 > 3) || (y % 32 == 16 && x % 64 > 3);
            if (wall || percent(random) < 25) file[4 + x + y * Side] = 1;
        }
    }
    return file;
}

struct Search {
    Cell start;
    Cell destination;
};

MobileNavigation& Grid() {
    static MobileNavigation navigation = [] {
        MobileNavigation loaded;
        if (!loaded.Load(ObstacleGrid())) std::abort();
        return loaded;
    }();
    return navigation;
}

std::int64_t RouteCost(Cell start, const Route& route) {
    std::int64_t cost = 0;
    for (const Cell next : route) {
        cost += next.x != start.x && next.y != start.y ? 14 : 10;
        start = next;
    }
    return cost;
}

// The textbook's view of the grid: one byte a cell, 1 where it can be walked on.
struct WalkableCells {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> walkable;

    explicit WalkableCells(const MobileNavigation& grid) : width(grid.Width()), height(grid.Height()) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) walkable.push_back(grid.IsWalkable(x, y) ? 1 : 0);
        }
    }
    bool At(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height && walkable[x + y * width]; }
};

// Straight steps cost 10 and diagonal ones 14; the estimate is the open-ground walk (octile distance).
int Estimate(Cell from, Cell to) {
    const int dx = std::abs(to.x - from.x);
    const int dy = std::abs(to.y - from.y);
    return 10 * std::max(dx, dy) + 4 * std::min(dx, dy);
}

// A* as the textbook writes it: costs and parents in arrays made for the search, the frontier a
// std::priority_queue from which an entry made stale by a cheaper way is skipped when it comes out. A step goes to a
// walkable neighbour of the eight, a diagonal one only past at least one walkable side cell. Ties are broken on
// (estimated total, cost, cell), as the client's search breaks them.
Route TextbookAStar(const WalkableCells& grid, Cell start, Cell goal) {
    const int width = grid.width;
    std::vector<int> cost(grid.walkable.size(), INT_MAX);
    std::vector<int> parent(grid.walkable.size(), -1);
    struct Open {
        int total;
        int cost;
        int index;
        auto operator<=>(const Open&) const = default;
    };
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    const int from = start.x + start.y * width;
    const int to = goal.x + goal.y * width;
    cost[from] = 0;
    open.push({Estimate(start, goal), 0, from});
    while (!open.empty()) {
        const Open top = open.top();
        open.pop();
        if (top.cost != cost[top.index]) continue;
        if (top.index == to) break;
        const Cell cell{top.index % width, top.index / width};
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Cell next{cell.x + dx, cell.y + dy};
                const bool diagonal = dx != 0 && dy != 0;
                if ((dx == 0 && dy == 0) || !grid.At(next.x, next.y)) continue;
                if (diagonal && !grid.At(next.x, cell.y) && !grid.At(cell.x, next.y)) continue;
                const int index = next.x + next.y * width;
                const int nextCost = top.cost + (diagonal ? 14 : 10);
                if (nextCost >= cost[index]) continue;
                cost[index] = nextCost;
                parent[index] = top.index;
                open.push({nextCost + Estimate(next, goal), nextCost, index});
            }
        }
    }
    Route route;
    if (cost[to] == INT_MAX) return route;
    for (int index = to; index != from; index = parent[index]) route.push_front({index % width, index / width});
    return route;
}

const WalkableCells& TextbookGrid() {
    static const WalkableCells cells(Grid());
    return cells;
}

// Reachable pairs of open cells, mostly far apart; both searches must agree on the cost of every route.
const std::vector<Search>& Searches() {
    static const std::vector<Search> searches = [] {
        std::vector<Search> found;
        std::mt19937 random(4103);
        std::uniform_int_distribution<int> coordinate(0, Side - 1);
        MobileNavigation& grid = Grid();
        while (found.size() < 64) {
            const Cell start{coordinate(random), coordinate(random)};
            const Cell destination{coordinate(random), coordinate(random)};
            if (!grid.IsWalkable(start.x, start.y) || MobileNavigation::WithinWalkRange(start, destination, 64))
                continue;
            const Route route = grid.FindWalkPath(start, destination, 0);
            if (route.empty() || route.back() != destination) continue;
            if (RouteCost(start, route) != RouteCost(start, TextbookAStar(TextbookGrid(), start, destination))) {
                throw std::logic_error("the textbook search found a route of another cost");
            }
            found.push_back({start, destination});
        }
        return found;
    }();
    return searches;
}

// Allocations a std::deque needs to hold the routes of one round of searches.
double RouteAllocationsPerSearch(const std::vector<Route>& routes) {
    const long before = quorvel::bench::Allocations();
    for (const Route& route : routes) {
        Route copy(route.begin(), route.end());
        benchmark::DoNotOptimize(copy);
    }
    return static_cast<double>(quorvel::bench::Allocations() - before) / static_cast<double>(routes.size());
}

// One iteration runs every search once.
template <class Find>
void RunSearches(benchmark::State& state, Find find) {
    const std::vector<Search>& searches = Searches();
    const auto count = static_cast<double>(searches.size());
    std::vector<Route> routes;
    double cells = 0;
    for (const Search& search : searches) {  // warm-up: the scratch grows to its size here
        routes.push_back(find(search));
        cells += static_cast<double>(routes.back().size());
    }
    const long before = quorvel::bench::Allocations();
    for (auto _ : state) {
        for (const Search& search : searches) {
            Route route = find(search);
            benchmark::DoNotOptimize(route);
        }
    }
    const double perSearch =
        static_cast<double>(quorvel::bench::Allocations() - before) / (static_cast<double>(state.iterations()) * count);
    const double routeAllocations = RouteAllocationsPerSearch(routes);
    // CPU seconds per search: the inverse of searches per second.
    state.counters["sec_per_search"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_search"] = perSearch;
    state.counters["route_allocs"] = routeAllocations;
    state.counters["search_allocs"] = perSearch - routeAllocations;
    state.counters["route_cells"] = cells / count;
}

void BM_FindWalkPath(benchmark::State& state) {
    MobileNavigation& grid = Grid();
    RunSearches(state, [&](const Search& search) { return grid.FindWalkPath(search.start, search.destination, 0); });
}
BENCHMARK(BM_FindWalkPath)->Unit(benchmark::kMillisecond);

void BM_TextbookAStar(benchmark::State& state) {
    const WalkableCells& grid = TextbookGrid();
    RunSearches(state, [&](const Search& search) { return TextbookAStar(grid, search.start, search.destination); });
}
BENCHMARK(BM_TextbookAStar)->Unit(benchmark::kMillisecond);

}  // namespace
