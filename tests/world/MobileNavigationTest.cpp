/*
 * Builds small navigation grids in memory, loads them into MobileNavigation and checks loading,
 * footprints, single steps, path search and joystick walking. Grids are mostly drawn as rows of
 * text, which GridFile turns into the byte layout that Load reads: a four-byte header, then one
 * byte a cell, row by row. Loaded hands such a grid to the hand-worked cases, whose expected
 * routes also fix how ties between equal costs are settled. The random test at the end needs no
 * worked routes: WalkCosts computes the cheapest costs independently, and ExpectSoundRoute holds a
 * found route against them. Its starts must be walkable cells, because the reference indexes its
 * table by the start.
 */
#include "world/MobileNavigation.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "platform/assets/Assets.h"

namespace quorvel {

// Lets GoogleTest print cells, and routes made of them, as (x, y) when a comparison fails. It
// stays outside the unnamed namespace below because GoogleTest finds it by argument-dependent
// lookup, which does not look in there.
void PrintTo(const Cell& cell, std::ostream* out) {
    *out << "(" << cell.x << ", " << cell.y << ")";
}

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rows = std::vector<std::string>;
using Route = std::deque<Cell>;

// Width, then height, each as 16 bits with the low byte first. The cast to a byte drops the upper
// bits, so a width of 258 (0x0102) is stored as 2, 1.
Bytes GridHeader(std::uint16_t width, std::uint16_t height) {
    return {static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(height),
            static_cast<std::uint8_t>(height >> 8)};
}

// A well-formed file in which every cell byte is 0, that is, walkable. Widening width to size_t
// first keeps the product out of int, which two large 16-bit sizes would overflow.
Bytes OpenGridFile(std::uint16_t width, std::uint16_t height) {
    Bytes file(4 + std::size_t{width} * height, 0);
    const Bytes header = GridHeader(width, height);
    std::copy(header.begin(), header.end(), file.begin());
    return file;
}

// One string a row, from y = 0 down: '#' is a blocked cell, anything else walkable.
Bytes GridFile(const Rows& rows) {
    // The first row alone sets the width, so rows must not be empty and all rows need the same
    // length; otherwise the cell count would not match the header. For {"..#", "#.."} the file is
    // 3, 0, 2, 0 and then 0, 0, 1, 1, 0, 0.
    Bytes file = GridHeader(static_cast<std::uint16_t>(rows[0].size()), static_cast<std::uint16_t>(rows.size()));
    for (const std::string& row : rows) {
        for (const char c : row) file.push_back(c == '#' ? 1 : 0);
    }
    return file;
}

Rows OpenRows(std::size_t width, std::size_t height) {
    return Rows(height, std::string(width, '.'));
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and so cannot stand in a
// function that returns one. After a failed load the test is marked failed but still runs on with
// the grid it got.
MobileNavigation Loaded(const Rows& rows) {
    MobileNavigation navigation;
    EXPECT_TRUE(navigation.Load(GridFile(rows)));
    return navigation;
}

// The name becomes the suffix of the generated test's name, so it has to be unique within the
// suite and made of letters, digits and underscores.
struct LoadCase {
    const char* name;
    Bytes file;
    bool accepted;
};

Bytes WithExtraByte(Bytes file) {
    file.push_back(0);
    return file;
}

Bytes WithoutLastByte(Bytes file) {
    file.pop_back();
    return file;
}

class GridLoad : public testing::TestWithParam<LoadCase> {};

// A 3 × 2 grid is loaded first, so that a refused file has something to leave untouched. The sizes
// are read back from the header bytes only for accepted files, since a refused one may be empty
// and have no byte 0. For the width of 258 this gives 2 | 1 << 8, the shift binding tighter than
// the or.
TEST_P(GridLoad, AcceptsExactFilesAndKeepsTheGridOtherwise) {
    const LoadCase& c = GetParam();
    MobileNavigation navigation;
    ASSERT_TRUE(navigation.Load(GridFile({"..#", "#.."})));
    EXPECT_EQ(navigation.Load(c.file), c.accepted);
    EXPECT_EQ(navigation.Width(), c.accepted ? c.file[0] | c.file[1] << 8 : 3);
    EXPECT_EQ(navigation.Height(), c.accepted ? c.file[2] | c.file[3] << 8 : 2);
    if (!c.accepted) {
        EXPECT_FALSE(navigation.IsWalkable(2, 0));  // the previous grid's cells still answer
        EXPECT_TRUE(navigation.IsWalkable(1, 1));
    }
}

// The sizes sit right at the edges. 2048 × 2048 is 4194304 cells and passes, while one more column
// makes 4196352 and is refused although the file has exactly the right length. A 4 × 3 grid takes
// 16 bytes, so 17 and 15 both fail. The 65535 × 65535 header comes without cells and claims
// 4294836225 of them, more than a signed 32-bit count can hold.
INSTANTIATE_TEST_SUITE_P(
    Files, GridLoad,
    testing::Values(LoadCase{"one_cell", OpenGridFile(1, 1), true},
                    LoadCase{"width_little_endian", OpenGridFile(258, 3), true},
                    LoadCase{"largest_allowed", OpenGridFile(2048, 2048), true},
                    LoadCase{"three_bytes", Bytes{1, 0, 1}, false}, LoadCase{"empty", Bytes{}, false},
                    LoadCase{"width_zero", GridHeader(0, 5), false}, LoadCase{"height_zero", GridHeader(5, 0), false},
                    LoadCase{"one_byte_too_long", WithExtraByte(OpenGridFile(4, 3)), false},
                    LoadCase{"one_byte_short", WithoutLastByte(OpenGridFile(4, 3)), false},
                    LoadCase{"header_only", GridHeader(1, 1), false},
                    // Sizes whose cell count passes 32 bits or the cap are refused before anything is kept.
                    LoadCase{"over_the_cap", OpenGridFile(2049, 2048), false},
                    LoadCase{"largest_header", GridHeader(65535, 65535), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MobileNavigation, BuiltInMapGridsAreAccepted) {
    // Counted so that a folder without a matching file fails the test; the loop alone would pass
    // without having loaded anything.
    int maps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::FindBuiltInFolder() / "Quorvel/Maps")) {
        const std::string name = entry.path().filename().string();
        if (!name.ends_with(".grid.bytes")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        MobileNavigation navigation;
        EXPECT_TRUE(navigation.Load(file)) << name;
        ++maps;
    }
    EXPECT_GT(maps, 0);
}

TEST(MobileNavigation, CellBitZeroBlocksAndTheOtherBitsAreUnused) {
    MobileNavigation navigation;
    Bytes file = GridHeader(4, 1);
    // 0xFE sets every bit except bit 0 and must stay walkable; 0x03 sets bit 0 beside another bit
    // and must block. A test for "not zero" or "equal to 1" would get one of the two wrong.
    file.insert(file.end(), {0x00, 0x01, 0xFE, 0x03});
    ASSERT_TRUE(navigation.Load(file));
    EXPECT_TRUE(navigation.IsWalkable(0, 0));
    EXPECT_FALSE(navigation.IsWalkable(1, 0));
    EXPECT_TRUE(navigation.IsWalkable(2, 0));
    EXPECT_FALSE(navigation.IsWalkable(3, 0));
    // One step over each edge. On this 4 × 1 grid (4, 0) and (0, 1) both work out to index 4, the
    // first one past the cells.
    for (const Cell outside : {Cell{-1, 0}, Cell{4, 0}, Cell{0, 1}, Cell{0, -1}}) {
        EXPECT_FALSE(navigation.Contains(outside.x, outside.y));
        EXPECT_FALSE(navigation.IsWalkable(outside.x, outside.y));
    }

    // Occupies a cell first, so that Clear has a footprint to drop as well as a grid. Afterwards
    // even a search from a cell to itself must return an empty route.
    navigation.BlockArea({0, 0}, 1, 1);
    navigation.Clear();
    EXPECT_EQ(navigation.Width(), 0);
    EXPECT_EQ(navigation.Height(), 0);
    EXPECT_FALSE(navigation.IsWalkable(0, 0));
    EXPECT_FALSE(navigation.IsOccupied(0, 0));
    EXPECT_TRUE(navigation.FindWalkPath({0, 0}, {0, 0}, 0).empty());
}

// The anchor is the left column and the highest row number of a footprint: with a height of 3 at y
// = 20 it covers rows 20 − 2 to 20. The second one would span columns 28 to 32 and rows −2 to 1
// before clipping.
TEST(MobileNavigation, FootprintsGrowUpwardFromTheirAnchorRowAndClipToTheGrid) {
    MobileNavigation navigation = Loaded(OpenRows(30, 30));
    navigation.BlockArea({10, 20}, 2, 3);  // columns 10 and 11 of rows 18 to 20
    navigation.BlockArea({28, 1}, 5, 4);   // clipped to columns 28, 29 of rows 0, 1
    navigation.BlockArea({5, 5}, 0, 3);    // an empty footprint covers nothing
    // Goes over the whole grid and not just the footprints, so a stray cell marked elsewhere, for
    // instance by wrapping into the next row, shows up too.
    for (std::int32_t y = 0; y < 30; ++y) {
        for (std::int32_t x = 0; x < 30; ++x) {
            const bool covered = (x >= 10 && x <= 11 && y >= 18 && y <= 20) || (x >= 28 && y <= 1);
            EXPECT_EQ(navigation.IsOccupied(x, y), covered) << x << ", " << y;
            EXPECT_EQ(navigation.IsWalkable(x, y), !covered) << x << ", " << y;
        }
    }
    // (29, 0) is covered; (−1, 1) would share its index but lies outside.
    EXPECT_FALSE(navigation.IsOccupied(-1, 1));
    navigation.BlockArea({INT_MAX, INT_MIN}, INT_MAX, INT_MAX);  // far outside: nothing, and no overflow

    // Removes the footprints but keeps the grid, so a cell that was only occupied can be walked
    // again.
    navigation.ClearOccupancy();
    EXPECT_TRUE(navigation.IsWalkable(10, 20));
    EXPECT_FALSE(navigation.IsOccupied(29, 0));
}

// Here step is an offset from the starting cell, not a position.
struct StepCase {
    Cell from;
    Cell step;
    bool allowed;
};

TEST(MobileNavigation, StepsNeedAWalkableTargetAndDiagonalsAnOpenSide) {
    // y0 ".#."
    // y1 "#.."
    // y2 "..."
    const MobileNavigation navigation = Loaded({".#.", "#..", "..."});
    // The side cells of a diagonal are the two cells that share an edge with both its ends. From
    // (1, 1) by (−1, −1) they are (0, 1) and (1, 0), both blocked; by (+1, −1) they are (2, 1),
    // which is open, and (1, 0). The INT_MAX case must be refused too, although its target x does
    // not fit in 32 bits.
    const StepCase cases[] = {
        {{1, 1}, {-1, -1}, false},  // both side cells blocked: no cutting the corner
        {{1, 1}, {+1, -1}, true},   // one side cell open is enough
        {{1, 1}, {0, -1}, false},  {{1, 1}, {-1, 0}, false},
        {{0, 2}, {+1, -1}, true},  {{1, 0}, {+1, 0}, true},  // the start cell itself is not tested
        {{-1, 2}, {+1, 0}, true},                            // not even when it lies outside
        {{2, 2}, {+1, 0}, false},                            // the target is outside
        {{2, 2}, {+1, +1}, false}, {{INT_MAX, 0}, {+1, 0}, false},
    };
    for (const StepCase& c : cases) {
        EXPECT_EQ(navigation.CanStep(c.from, c.step.x, c.step.y), c.allowed)
            << "from (" << c.from.x << ", " << c.from.y << ") by (" << c.step.x << ", " << c.step.y << ")";
    }
}

// Walk range is measured by the larger of the two offsets, so (3, −3) is within 3 while (4, 0) is
// not.
TEST(MobileNavigation, RangesEstimatesAndDistances) {
    EXPECT_TRUE(MobileNavigation::WithinWalkRange({0, 0}, {3, -3}, 3));
    EXPECT_FALSE(MobileNavigation::WithinWalkRange({0, 0}, {4, 0}, 3));
    EXPECT_FALSE(MobileNavigation::WithinWalkRange({0, 0}, {0, -4}, 3));
    EXPECT_TRUE(MobileNavigation::WithinWalkRange({7, 7}, {7, 7}, 0));
    // The offset is 4294967295 and needs more than 32 bits; wrapped to 32 bits it would be −1 and
    // seem to be in range.
    EXPECT_FALSE(MobileNavigation::WithinWalkRange({INT_MIN, 0}, {INT_MAX, 0}, INT_MAX));

    // 10 a straight step, 14 a diagonal one: 10 × max + 4 × min of the offsets left after the range.
    EXPECT_EQ(MobileNavigation::WalkEstimate({0, 0}, {5, 2}, 0), 58);
    EXPECT_EQ(MobileNavigation::WalkEstimate({5, 2}, {0, 0}, 0), 58);
    // A range of 1 shortens both offsets, 5 and 2 becoming 4 and 1: 10 × 4 + 4 × 1 = 44. With the
    // range of 10 below neither may go under 0.
    EXPECT_EQ(MobileNavigation::WalkEstimate({0, 0}, {5, 2}, 1), 44);
    EXPECT_EQ(MobileNavigation::WalkEstimate({0, 0}, {3, 3}, 0), 42);
    EXPECT_EQ(MobileNavigation::WalkEstimate({0, 0}, {5, 2}, 10), 0);

    EXPECT_EQ(MobileNavigation::SquaredCellDistance({1, 2}, {4, 6}), 25);
    // 80000 squared does not fit in 32 bits, so the distance has to be computed in 64.
    EXPECT_EQ(MobileNavigation::SquaredCellDistance({-40000, 0}, {40000, 0}), 6400000000);

    const MobileNavigation navigation = Loaded(OpenRows(7, 3));
    // Turns an index back into a cell on a grid 7 wide: 15 % 7 = 1 and 15 / 7 = 2. Without a grid
    // the width is 0 and there is nothing to divide by, hence the fixed answer (0, 0) below.
    EXPECT_EQ(navigation.RouteCell(15), (Cell{1, 2}));
    EXPECT_EQ(MobileNavigation().RouteCell(15), (Cell{0, 0}));  // no grid
}

// The route leaves out the start and ends on the last cell walked to. An empty route therefore
// means there is nothing to walk, whether the start is already close enough or no suitable cell
// can be reached.
struct PathCase {
    const char* name;
    Rows rows;
    Cell start;
    Cell destination;
    std::int32_t range;
    Route route;
};

class WalkPath : public testing::TestWithParam<PathCase> {};

TEST_P(WalkPath, FindsTheRouteTheCostsAndTieOrderGive) {
    const PathCase& c = GetParam();
    MobileNavigation navigation = Loaded(c.rows);
    EXPECT_EQ(navigation.FindWalkPath(c.start, c.destination, c.range), c.route);
}

// A wall of columns 3 and 4 across an 8 × 5 grid.
const Rows Walled = {"...##...", "...##...", "...##...", "...##...", "...##..."};

// The range decides what happens when the destination is cut off. With 0 the walk goes to the
// reachable cell nearest to it, (2, 2) before the wall; with 3 it would need a cell in column 4 or
// beyond, none can be reached, and the route is empty. A destination outside the grid is first
// pulled to its edge, so (500, −3) becomes (99, 0) on a 100 × 80 grid.
INSTANTIATE_TEST_SUITE_P(
    Searches, WalkPath,
    testing::Values(
        PathCase{"straight", OpenRows(5, 1), {0, 0}, {3, 0}, 0, {{1, 0}, {2, 0}, {3, 0}}},
        PathCase{"diagonal_steps_cost_14", OpenRows(4, 4), {0, 0}, {3, 3}, 0, {{1, 1}, {2, 2}, {3, 3}}},
        // Both ways cost 24; the straight first step has the lower cost at equal priority and is expanded first.
        PathCase{"equal_costs_straight_first", OpenRows(3, 2), {0, 0}, {2, 1}, 0, {{1, 0}, {2, 1}}},
        // Around the wall both ways cost 48; at equal priority and cost the lower cell index (row 0) wins.
        PathCase{"around_a_wall_lower_index_first",
                 {".....", ".###.", "....."},
                 {0, 1},
                 {4, 1},
                 0,
                 {{1, 0}, {2, 0}, {3, 0}, {4, 1}}},
        PathCase{"blocked_start", {"#...."}, {0, 0}, {4, 0}, 0, {}},
        PathCase{"destination_clamped", OpenRows(100, 80), {97, 1}, {500, -3}, 0, {{98, 1}, {99, 0}}},
        PathCase{"no_corner_cutting", {".#", "#."}, {0, 0}, {1, 1}, 0, {}},
        PathCase{"walled_off_range_0_nearest_cell", Walled, {0, 2}, {7, 2}, 0, {{1, 2}, {2, 2}}},
        PathCase{"walled_off_range_3_nothing", Walled, {0, 2}, {7, 2}, 3, {}},
        // (1, 1), (2, 2) and (3, 1) all lie next to the blocked destination; the first one reached is kept.
        PathCase{"nearest_cell_tie_first_reached", {"..#..", "..#..", "....."}, {0, 1}, {2, 1}, 0, {{1, 1}}},
        PathCase{"start_within_range", OpenRows(5, 5), {0, 0}, {2, 2}, 2, {}},
        PathCase{"start_is_destination", OpenRows(5, 5), {2, 2}, {2, 2}, 0, {}},
        PathCase{"stops_on_entering_range", OpenRows(8, 1), {0, 0}, {6, 0}, 2, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MobileNavigation, FurnitureFootprintsBlockRoutes) {
    MobileNavigation navigation = Loaded(OpenRows(5, 3));
    navigation.BlockArea({2, 2}, 1, 3);  // column 2, rows 0 to 2
    // The column closes the grid from top to bottom, so the walk stops before it. (1, 1) is 9 from
    // the destination in squared distance, (1, 0) and (1, 2) are 10. With a range of 1 nothing
    // reachable is close enough and the route is empty.
    EXPECT_EQ(navigation.FindWalkPath({0, 1}, {4, 1}, 0), (Route{{1, 1}}));
    EXPECT_TRUE(navigation.FindWalkPath({0, 1}, {4, 1}, 1).empty());
    navigation.ClearOccupancy();
    EXPECT_EQ(navigation.FindWalkPath({0, 1}, {4, 1}, 0), (Route{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));
}

// Cheapest walking costs from `start` over the same steps, by Dijkstra's algorithm: the reference the routes are
// held against. −1 marks an unreachable cell.
std::vector<std::int64_t> WalkCosts(const MobileNavigation& navigation, Cell start) {
    // The start has to lie inside the grid, as its index is used on the table below without a
    // check.
    const std::int32_t width = navigation.Width();
    std::vector<std::int64_t> costs(static_cast<std::size_t>(width) * navigation.Height(), -1);
    using Entry = std::pair<std::int64_t, std::int32_t>;
    // std::greater turns the queue into a smallest-first one; the pairs compare by cost and then
    // by index.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    open.push({0, start.x + start.y * width});
    while (!open.empty()) {
        const auto [cost, index] = open.top();
        open.pop();
        // A cell may be queued several times, once from each neighbour that reaches it. The first
        // time it comes out is the cheapest, so later entries are dropped.
        if (costs[index] >= 0) continue;
        costs[index] = cost;
        const Cell cell{index % width, index / width};
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                // CanStep refuses targets outside the grid. This also keeps the index pushed below
                // valid, since x + 1 on the last column would otherwise land in the next row.
                if ((dx != 0 || dy != 0) && navigation.CanStep(cell, dx, dy)) {
                    open.push({cost + (dx != 0 && dy != 0 ? 14 : 10), cell.x + dx + (cell.y + dy) * width});
                }
            }
        }
    }
    return costs;
}

// Checks a route against the reference: every step allowed, the cheapest cost to its end, and the end the right
// one (in range, or the nearest reachable cell when a range of 0 cannot be met).
void ExpectSoundRoute(const MobileNavigation& navigation, Cell start, Cell destination, std::int32_t range,
                      const Route& route) {
    // Pulls the destination into the grid as the search does, so that both measure from the same
    // cell. The clamp needs a grid of at least one cell.
    const Cell goal{std::clamp(destination.x, 0, navigation.Width() - 1),
                    std::clamp(destination.y, 0, navigation.Height() - 1)};
    const auto costs = WalkCosts(navigation, start);
    std::int64_t bestInRange = -1;
    std::int64_t nearest = INT64_MAX;
    // One pass over the reachable cells finds both possible goals: the cheapest cost of a cell in
    // range, and the smallest distance for when there is none.
    for (std::size_t index = 0; index < costs.size(); ++index) {
        if (costs[index] < 0) continue;
        const Cell cell = navigation.RouteCell(static_cast<std::int32_t>(index));
        if (MobileNavigation::WithinWalkRange(cell, goal, range) && (bestInRange < 0 || costs[index] < bestInRange)) {
            bestInRange = costs[index];
        }
        nearest = std::min(nearest, MobileNavigation::SquaredCellDistance(cell, goal));
    }
    // The two situations with nothing to walk: the start is already in range, or a range above 0
    // cannot be met.
    if (MobileNavigation::WithinWalkRange(start, goal, range) || (bestInRange < 0 && range > 0)) {
        EXPECT_TRUE(route.empty());
        return;
    }
    Cell at = start;
    std::int64_t cost = 0;
    for (const Cell next : route) {
        // The neighbour check comes first, because a jump over several cells could otherwise pass
        // as a step onto a walkable target. A failed ASSERT leaves only this function; the calling
        // test goes on.
        ASSERT_TRUE(MobileNavigation::WithinWalkRange(at, next, 1) &&
                    navigation.CanStep(at, next.x - at.x, next.y - at.y));
        cost += next.x != at.x && next.y != at.y ? 14 : 10;
        at = next;
    }
    // Holds for both kinds of end: even a walk to the nearest cell must get there at the lowest
    // cost.
    EXPECT_EQ(cost, costs[at.x + at.y * navigation.Width()]);
    if (bestInRange >= 0) {
        EXPECT_TRUE(MobileNavigation::WithinWalkRange(at, goal, range));
        EXPECT_EQ(cost, bestInRange);
    } else {
        EXPECT_EQ(MobileNavigation::SquaredCellDistance(at, goal), nearest);
    }
}

// Takes the generator by reference, so each call moves it on and yields a different grid. Draws
// run from 0 to 99, so 30 blocks the values 0 to 29, about 30 cells in 100.
Rows ScatteredRows(std::mt19937& random, std::size_t width, std::size_t height, int blockedPercent) {
    Rows rows(height, std::string(width, '.'));
    std::uniform_int_distribution<int> percent(0, 99);
    for (std::string& row : rows) {
        for (char& c : row) c = percent(random) < blockedPercent ? '#' : '.';
    }
    return rows;
}

TEST(MobileNavigation, RoutesAreCheapestAndScratchReuseChangesNothing) {
    // The fixed seed repeats the same grids and searches on every run with one standard library.
    // Another library may map the same numbers to ranges differently.
    std::mt19937 random(20240611);
    MobileNavigation reused;
    Route held;
    Route heldAgain;
    // The sizes shrink and grow again, so that working data left from a larger grid meets a
    // smaller one and the other way round. Each route from the reused object must equal the one
    // from a freshly loaded object.
    const std::size_t sizes[][2] = {{40, 30}, {9, 7}, {64, 64}, {40, 30}, {1, 50}};
    for (const auto& size : sizes) {
        const Rows rows = ScatteredRows(random, size[0], size[1], 30);
        ASSERT_TRUE(reused.Load(GridFile(rows)));
        for (int search = 0; search < 40; ++search) {
            // Draws from −3 to size + 2, so starts and destinations also fall up to three cells
            // outside the grid.
            std::uniform_int_distribution<std::int32_t> x(-3, static_cast<std::int32_t>(size[0]) + 2);
            std::uniform_int_distribution<std::int32_t> y(-3, static_cast<std::int32_t>(size[1]) + 2);
            const Cell start{x(random), y(random)};
            const Cell destination{x(random), y(random)};
            const std::int32_t range = search % 4;
            const Route route = reused.FindWalkPath(start, destination, range);
            MobileNavigation fresh = Loaded(rows);
            EXPECT_EQ(route, fresh.FindWalkPath(start, destination, range));
            // Only walkable starts go to the reference, which also keeps them inside the grid as
            // WalkCosts requires. Other starts are still compared with the fresh object above.
            if (reused.IsWalkable(start.x, start.y)) ExpectSoundRoute(reused, start, destination, range, route);
            if (held.empty() && route.size() > 2) {
                held = route;  // a route the caller still walks while later searches run
                heldAgain = route;
            }
        }
    }
    // Without this check two routes that were never filled would compare equal and the test would
    // show nothing.
    EXPECT_FALSE(held.empty());
    EXPECT_EQ(held, heldAgain);
}

// When stepped is false, next holds the starting cell (1, 1), because the step is expected to
// write its output even when it stays.
struct JoystickCase {
    const char* name;
    Rows rows;
    glm::vec2 heading;
    Cell previous;
    bool stepped;
    Cell next;
};

class JoystickStep : public testing::TestWithParam<JoystickCase> {};

TEST_P(JoystickStep, TakesTheBestForwardStep) {
    const JoystickCase& c = GetParam();
    const MobileNavigation navigation = Loaded(c.rows);
    // A cell that no case expects, so a next left unwritten fails the comparison.
    Cell next{-9, -9};
    EXPECT_EQ(navigation.TryWalkStep({1, 1}, c.heading, c.previous, next), c.stepped);
    EXPECT_EQ(next, c.next);
}

// Every case starts on (1, 1) of a 3 × 3 grid.
INSTANTIATE_TEST_SUITE_P(
    Headings, JoystickStep,
    testing::Values(
        JoystickCase{"straight", OpenRows(3, 3), {1, 0}, {0, 0}, true, {2, 1}},
        JoystickCase{"blocked_ahead_slides_diagonally", {"..#", "..#", "..."}, {1, 0}, {0, 0}, true, {2, 2}},
        JoystickCase{"everything_ahead_blocked_stays", {"..#", "..#", "..#"}, {1, 0}, {0, 0}, false, {1, 1}},
        // 0.9135 + 0.04 keeping the direction beats the diagonal's 0.9335.
        JoystickCase{"keeps_previous_direction", OpenRows(3, 3), {0.4067f, 0.9135f}, {0, 1}, true, {1, 2}},
        JoystickCase{"without_previous_direction", OpenRows(3, 3), {0.4067f, 0.9135f}, {0, 0}, true, {2, 2}},
        // Equal scores of (+1, −1) and (+1, +1): the earlier step of the table wins.
        JoystickCase{"tie_keeps_earlier_step", {"...", "..#", "..."}, {1, 0}, {0, 0}, true, {2, 0}},
        // A previous direction that does not lead forward earns no bonus.
        JoystickCase{"backward_previous_direction", OpenRows(3, 3), {1, 0}, {-1, 0}, true, {2, 1}},
        JoystickCase{"no_heading", OpenRows(3, 3), {0, 0}, {0, 0}, false, {1, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

struct HeadingCase {
    glm::vec2 input;
    glm::vec3 forward;
    glm::vec3 right;
    glm::vec2 heading;
};

// The expected heading adds right × input.x and forward × input.y, drops the height, negates x and
// scales the rest to length 1. For the input (2, 2) the sum is (2, 2) on the ground, which becomes
// (−2, 2) and then (−0.7071, 0.7071).
TEST(MobileNavigation, JoystickHeadingFollowsTheCameraOnTheMirroredGrid) {
    const HeadingCase cases[] = {
        {{1, 0}, {0, 0, 1}, {1, 0, 0}, {-1, 0}},  // screen right is world +X, which is grid −x
        {{0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1}},        {{2, 2}, {0, 0, 1}, {1, 0, 0}, {-0.70710678f, 0.70710678f}},
        {{0, 1}, {0, -0.8f, 0.6f}, {1, 0, 0}, {0, 1}},  // a pitched camera still walks at full heading
        {{0, 1}, {0, -1, 0}, {1, 0, 0}, {0, 0}},        // looking straight down: forward has no heading
        {{1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0}},      {{0, 1}, {1, 0, 0}, {0, 0, -1}, {-1, 0}},
        {{1, 0}, {1, 0, 0}, {0, 0, -1}, {0, -1}},      {{0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0}},
    };
    for (const HeadingCase& c : cases) {
        const glm::vec2 heading = MobileNavigation::JoystickHeading(c.input, c.forward, c.right);
        // The tolerance allows for rounding in the scaling. A NaN, as from scaling a zero heading
        // to length 1, would fail here as well.
        EXPECT_NEAR(heading.x, c.heading.x, 1e-6f);
        EXPECT_NEAR(heading.y, c.heading.y, 1e-6f);
    }
}

}  // namespace
}  // namespace quorvel
