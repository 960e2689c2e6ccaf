#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <deque>
#include <span>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "world/Cell.h"

namespace quorvel {

// The walk grid of the map on screen: walkable cells, the cells miniland furniture covers, the route search
// (8-connected A*, straight steps cost 10 and diagonal ones 14) and the joystick's step choice. The search keeps
// its scratch memory from search to search. Main thread only.
class MobileNavigation {
public:
    // Largest grid accepted, in cells: the route scratch needs eight bytes a cell, and every cell index and path
    // cost stays far inside 32 bits.
    static constexpr std::int64_t MaxCells = 2048 * 2048;
    // A joystick vector shorter than this (squared) is at rest.
    static constexpr float JoystickDeadZoneSquared = 0.09f;

    struct StepDirection {
        Cell Step;
        glm::vec2 Heading;  // unit vector of the step in grid space
    };
    static constexpr float Diagonal = 0.70710678f;
    // The joystick tries the eight steps in this order; on equal scores the earlier one wins.
    static constexpr std::array<StepDirection, 8> StepDirections{{
        {{-1, -1}, {-Diagonal, -Diagonal}},
        {{0, -1}, {0, -1}},
        {{+1, -1}, {Diagonal, -Diagonal}},
        {{-1, 0}, {-1, 0}},
        {{+1, 0}, {1, 0}},
        {{-1, +1}, {-Diagonal, Diagonal}},
        {{0, +1}, {0, 1}},
        {{+1, +1}, {Diagonal, Diagonal}},
    }};

    // Takes a ".grid" file (see docs/formats.md). A malformed one is refused and the current grid stays.
    bool Load(std::span<const std::uint8_t> bytes);
    // Forgets the grid and the occupancy; every cell is then outside.
    void Clear();

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }

    bool Contains(std::int32_t x, std::int32_t y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    bool IsOccupied(std::int32_t x, std::int32_t y) const;
    // Inside the grid, not blocked in the file and not covered by furniture.
    bool IsWalkable(std::int32_t x, std::int32_t y) const { return WalkableAt(x, y); }

    void ClearOccupancy() { occupied.clear(); }
    // Covers columns cell.x … cell.x + width − 1 of rows cell.y − height + 1 … cell.y (a miniland footprint grows
    // upward in y from its anchor row), clipped to the grid.
    void BlockArea(Cell cell, std::int32_t width, std::int32_t height);

    // The target cell is walkable and a diagonal step has at least one walkable side cell, so that corners
    // cannot be cut. The start cell itself is not tested.
    bool CanStep(Cell cell, std::int32_t dx, std::int32_t dy) const;

    // Both offsets within `range`: a square of side 2 × range + 1.
    static bool WithinWalkRange(Cell from, Cell to, std::int32_t range);
    // The cost of the cheapest open-ground walk to within `stoppingRange` of `to`: 10 per straight and 14 per
    // diagonal step.
    static std::int64_t WalkEstimate(Cell from, Cell to, std::int32_t stoppingRange);
    static std::int64_t SquaredCellDistance(Cell from, Cell to);
    Cell RouteCell(std::int32_t index) const;

    // The cells to walk from `start` (excluded) to within `stoppingRange` of `destination`, first step first.
    // Empty when the start is blocked, the destination already in range, or (with a positive range) out of reach.
    // With a range of 0 an unreachable destination gives the way to the reachable cell nearest to it.
    std::deque<Cell> FindWalkPath(Cell start, Cell destination, std::int32_t stoppingRange);

    // The joystick's next cell for a unit `heading` in grid space; keeping `previousDirection` (a step, or (0, 0)
    // for none) wins near-ties. False, with `next` = `cell`, when no step leads forward.
    bool TryWalkStep(Cell cell, glm::vec2 heading, Cell previousDirection, Cell& next) const;
    // The grid heading of a joystick vector (screen space) seen through a camera with these forward and right
    // vectors; grid x runs toward −X in the world because the map is mirrored.
    static glm::vec2 JoystickHeading(glm::vec2 input, glm::vec3 cameraForward, glm::vec3 cameraRight);

private:
    struct FrontierEntry {
        std::int32_t priority;
        std::int32_t cost;
        std::int32_t index;
        friend auto operator<=>(const FrontierEntry&, const FrontierEntry&) = default;
    };

    bool WalkableAt(std::int64_t x, std::int64_t y) const;
    void ResetRouteScratch(std::size_t cells);
    void PushFrontier(FrontierEntry entry);
    FrontierEntry PopFrontier();

    std::vector<std::uint8_t> grid;  // the whole file as loaded; empty while there is none
    std::unordered_set<std::int32_t> occupied;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;

    // Search scratch, kept between searches. A parent entry is 0 for a cell this search has not reached, else the
    // parent's index + 1; a cost is read only where the parent entry is set.
    std::vector<std::int32_t> routeParents;
    std::vector<std::int32_t> routeCosts;
    std::vector<std::int32_t> routeVisited;    // every index whose parent entry this search set
    std::vector<FrontierEntry> routeFrontier;  // min-heap with lazy deletion
    std::vector<Cell> reversedRoute;
};

}  // namespace quorvel
