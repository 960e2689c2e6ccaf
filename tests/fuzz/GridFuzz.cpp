// Fuzz target: a ".grid" file through MobileNavigation::Load. A file is accepted exactly when its cell count is
// 1 … MaxCells and its length that count plus 4; a refused file leaves the grid loaded before as it was. On an
// accepted grid, with a footprint and a route both picked from the input's bytes, every cell answers its file
// bit, the route walks step by step and ends where the search promises, the search on scratch left by earlier
// inputs finds the same route as a fresh one, and the joystick steps only where a step is allowed.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "world/MobileNavigation.h"

namespace {

using quorvel::Cell;
using quorvel::MobileNavigation;

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The largest grid file: a byte per cell of the largest grid, after its four bytes of size.
    return quorvel::fuzz::Setup(argc, argv, quorvel::MobileNavigation::MaxCells + 4);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::uint8_t> Previous = {2, 0, 1, 0, 0, 1};
    static MobileNavigation reused;  // its scratch carries over from input to input
    const std::span<const std::uint8_t> bytes(data, size);

    MobileNavigation fresh;
    Check(fresh.Load(Previous));
    const std::int64_t width = size >= 4 ? data[0] | data[1] << 8 : 0;
    const std::int64_t height = size >= 4 ? data[2] | data[3] << 8 : 0;
    const std::int64_t cells = width * height;
    const bool valid = cells >= 1 && cells <= MobileNavigation::MaxCells && size == static_cast<std::size_t>(cells) + 4;
    Check(fresh.Load(bytes) == valid);
    if (!valid) {
        Check(fresh.Width() == 2 && fresh.Height() == 1 && fresh.IsWalkable(0, 0) && !fresh.IsWalkable(1, 0));
        return 0;
    }
    Check(fresh.Width() == width && fresh.Height() == height);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) Check(fresh.IsWalkable(x, y) == ((data[4 + x + y * width] & 1) == 0));
    }

    // The input's first and last cell bytes pick the footprint, the route's ends and its range.
    const std::uint8_t first = data[4];
    const std::uint8_t last = data[size - 1];
    const Cell anchor{static_cast<std::int32_t>(first % (width + 2)) - 1,
                      static_cast<std::int32_t>(last % (height + 2)) - 1};
    const std::int32_t footprintWidth = first >> 5;
    const std::int32_t footprintHeight = last >> 5;
    fresh.BlockArea(anchor, footprintWidth, footprintHeight);
    Check(reused.Load(bytes));
    reused.ClearOccupancy();
    reused.BlockArea(anchor, footprintWidth, footprintHeight);

    Cell start{-1, -1};
    for (std::int32_t index = 0; index < cells && start.x < 0; ++index) {
        const Cell cell = fresh.RouteCell(index);
        if (fresh.IsWalkable(cell.x, cell.y)) start = cell;
    }
    const Cell destination{static_cast<std::int32_t>(width) - 1 + (last & 3) * 3 - 3,
                           static_cast<std::int32_t>((size * 2654435761u) % (height + 6)) - 3};
    const std::int32_t range = (first >> 1) & 3;
    const std::deque<Cell> route = reused.FindWalkPath(start, destination, range);
    Check(route == fresh.FindWalkPath(start, destination, range));
    Check(route.size() < static_cast<std::size_t>(cells));
    Cell at = start;
    for (const Cell next : route) {
        Check(MobileNavigation::WithinWalkRange(at, next, 1) && fresh.CanStep(at, next.x - at.x, next.y - at.y));
        at = next;
    }
    const Cell goal{std::clamp<std::int32_t>(destination.x, 0, static_cast<std::int32_t>(width) - 1),
                    std::clamp<std::int32_t>(destination.y, 0, static_cast<std::int32_t>(height) - 1)};
    if (range > 0 && !route.empty()) Check(MobileNavigation::WithinWalkRange(at, goal, range));

    for (const auto& direction : MobileNavigation::StepDirections) {
        Cell next;
        const bool stepped = fresh.TryWalkStep(start, direction.Heading, direction.Step, next);
        const Cell step{next.x - start.x, next.y - start.y};
        Check(stepped ? MobileNavigation::WithinWalkRange(start, next, 1) && fresh.CanStep(start, step.x, step.y)
                      : next == start);
    }
    return 0;
}
