/*
 * Answers where a walker can step on the map grid and how it gets to a cell. Load fills the cell
 * bytes and BlockArea lays covered cells over them; WalkableAt joins both, and the path search and
 * the joystick reach it through CanStep. FindWalkPath works in scratch arrays that
 * ResetRouteScratch cleans at the start of each run, so two searches on one object must not
 * overlap. TryWalkStep needs no search: it scores the eight neighbours against a unit heading such
 * as JoystickHeading returns.
 */
#include "world/MobileNavigation.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <glm/geometric.hpp>

namespace quorvel {

namespace {

constexpr std::size_t HeaderBytes = 4;
constexpr std::int32_t StraightCost = 10;
constexpr std::int32_t DiagonalCost = 14;
// A joystick step must lead forward by more than this; keeping the previous direction adds the bonus.
constexpr float ForwardScore = 0.001f;
constexpr float KeepDirectionBonus = 0.04f;

// Low byte first: 0x2C, 0x01 gives 300. The caller makes sure that at + 1 lies inside the span.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

bool MobileNavigation::Load(std::span<const std::uint8_t> bytes) {
    if (bytes.size() <= 3) return false;
    const std::int64_t width = ReadU16(bytes, 0);
    const std::int64_t height = ReadU16(bytes, 2);
    const std::int64_t cells = width * height;
    // The product is taken in 64 bits, so two sides of 65535 cannot wrap around below the limit.
    // The length must match exactly: a 3 by 2 grid is 4 + 6 = 10 bytes. Members change only after
    // this test.
    if (cells == 0 || cells > MaxCells || bytes.size() != static_cast<std::size_t>(cells) + HeaderBytes) return false;
    grid.assign(bytes.begin(), bytes.end());
    width_ = static_cast<std::int32_t>(width);
    height_ = static_cast<std::int32_t>(height);
    return true;
}

void MobileNavigation::Clear() {
    grid.clear();
    width_ = 0;
    height_ = 0;
    occupied.clear();
}

bool MobileNavigation::IsOccupied(std::int32_t x, std::int32_t y) const {
    // A cell outside the grid has no index (and must not alias a cell of another row).
    return !occupied.empty() && Contains(x, y) && occupied.contains(x + y * width_);
}

// The bounds test comes first because the index is then narrowed to 32 bits and used unchecked.
// Only bit 0 of a cell byte blocks: a 2 is walkable, a 3 is not.
bool MobileNavigation::WalkableAt(std::int64_t x, std::int64_t y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) return false;
    const auto index = static_cast<std::int32_t>(x + y * width_);
    return (grid[HeaderBytes + index] & 1) == 0 && (occupied.empty() || !occupied.contains(index));
}

void MobileNavigation::BlockArea(Cell cell, std::int32_t width, std::int32_t height) {
    // Clip in 64 bits: footprints come from server packets.
    const std::int64_t left = std::max<std::int64_t>(cell.x, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{cell.x} + width - 1, width_ - 1);
    // Cell (5, 7) with width 2 and height 3 covers columns 5 to 6 and rows 5 to 7. With a size of
    // 0 or less, or without a grid, the ranges are empty and nothing is inserted.
    const std::int64_t top = std::max<std::int64_t>(std::int64_t{cell.y} - height + 1, 0);
    const std::int64_t bottom = std::min<std::int64_t>(cell.y, height_ - 1);
    for (std::int64_t y = top; y <= bottom; ++y) {
        for (std::int64_t x = left; x <= right; ++x) occupied.insert(static_cast<std::int32_t>(x + y * width_));
    }
}

bool MobileNavigation::CanStep(Cell cell, std::int32_t dx, std::int32_t dy) const {
    // In 64 bits: a cell from a packet may lie anywhere, and the step must not overflow.
    const std::int64_t x = std::int64_t{cell.x} + dx;
    const std::int64_t y = std::int64_t{cell.y} + dy;
    if (!WalkableAt(x, y)) return false;
    return dx == 0 || dy == 0 || WalkableAt(x, cell.y) || WalkableAt(cell.x, y);
}

bool MobileNavigation::WithinWalkRange(Cell from, Cell to, std::int32_t range) {
    return std::llabs(std::int64_t{to.x} - from.x) <= range && std::llabs(std::int64_t{to.y} - from.y) <= range;
}

// Offsets of 7 and 3 with a range of 1 leave 6 and 2: 10 × 6 + 4 × 2 = 68, the same as two
// diagonal steps (28) and four straight ones (40). Obstacles can only make the real walk dearer,
// which is what lets the search stop at the first cell in range.
std::int64_t MobileNavigation::WalkEstimate(Cell from, Cell to, std::int32_t stoppingRange) {
    const std::int64_t a = std::max<std::int64_t>(0, std::llabs(std::int64_t{to.y} - from.y) - stoppingRange);
    const std::int64_t b = std::max<std::int64_t>(0, std::llabs(std::int64_t{to.x} - from.x) - stoppingRange);
    return StraightCost * std::max(a, b) + (DiagonalCost - StraightCost) * std::min(a, b);
}

std::int64_t MobileNavigation::SquaredCellDistance(Cell from, Cell to) {
    const std::int64_t dx = std::int64_t{to.x} - from.x;
    const std::int64_t dy = std::int64_t{to.y} - from.y;
    return dx * dx + dy * dy;
}

Cell MobileNavigation::RouteCell(std::int32_t index) const {
    if (width_ == 0) return {};
    return {index % width_, index / width_};
}

void MobileNavigation::ResetRouteScratch(std::size_t cells) {
    // Zeroing only the cells the last search reached keeps a short walk on a large map cheap. It
    // must happen before routeVisited is cleared. The arrays never shrink, so the old indices
    // still fit after a smaller grid was loaded.
    for (const std::int32_t index : routeVisited) routeParents[index] = 0;
    if (routeParents.size() < cells) {
        routeParents.assign(cells, 0);
        routeCosts.assign(cells, 0);
    }
    routeVisited.clear();
    routeFrontier.clear();
    reversedRoute.clear();
}

// Entries are never equal (one cell is pushed again only with a lower cost), so the pop order is fully given by
// (priority, cost, index) whatever the heap's internal layout.
void MobileNavigation::PushFrontier(FrontierEntry entry) {
    routeFrontier.push_back(entry);
    std::push_heap(routeFrontier.begin(), routeFrontier.end(), std::greater<>());
}

MobileNavigation::FrontierEntry MobileNavigation::PopFrontier() {
    std::pop_heap(routeFrontier.begin(), routeFrontier.end(), std::greater<>());
    const FrontierEntry entry = routeFrontier.back();
    routeFrontier.pop_back();
    return entry;
}

std::deque<Cell> MobileNavigation::FindWalkPath(Cell start, Cell destination, std::int32_t stoppingRange) {
    // This also turns away an empty grid, for which the clamp below would get an upper bound of -1
    // under its lower bound of 0.
    if (!IsWalkable(start.x, start.y)) return {};
    destination = {std::clamp(destination.x, 0, width_ - 1), std::clamp(destination.y, 0, height_ - 1)};
    if (WithinWalkRange(start, destination, stoppingRange)) return {};

    ResetRouteScratch(static_cast<std::size_t>(width_) * height_);
    const std::int32_t startIndex = start.x + start.y * width_;
    // Index + 1 is stored so that 0 can mean "not reached" even where the parent is cell 0. The
    // start is its own parent, which keeps the search from entering it again.
    routeParents[startIndex] = startIndex + 1;
    routeCosts[startIndex] = 0;
    routeVisited.push_back(startIndex);
    std::int64_t bestDistance = SquaredCellDistance(start, destination);
    std::int32_t closest = startIndex;
    std::int32_t end = -1;
    // Every estimate and cost fits in 32 bits: the grid is at most MaxCells cells.
    PushFrontier({static_cast<std::int32_t>(WalkEstimate(start, destination, stoppingRange)), 0, startIndex});

    while (!routeFrontier.empty()) {
        const FrontierEntry open = PopFrontier();
        if (open.cost != routeCosts[open.index]) continue;  // a cheaper way to this cell was found since
        const Cell cell = RouteCell(open.index);
        const std::int64_t distance = SquaredCellDistance(cell, destination);
        if (distance < bestDistance) {
            bestDistance = distance;
            closest = open.index;
        }
        // Tested when a cell is popped, not when it is pushed: only then is its cost known to be
        // the lowest.
        if (WithinWalkRange(cell, destination, stoppingRange)) {
            end = open.index;
            break;
        }
        for (std::int32_t dy = -1; dy <= 1; ++dy) {
            for (std::int32_t dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || !CanStep(cell, dx, dy)) continue;
                const std::int32_t cost = open.cost + (dx != 0 && dy != 0 ? DiagonalCost : StraightCost);
                const Cell next{cell.x + dx, cell.y + dy};
                const std::int32_t index = next.x + next.y * width_;
                if (routeParents[index] == 0) {
                    routeVisited.push_back(index);
                } else if (cost >= routeCosts[index]) {
                    continue;
                }
                routeParents[index] = open.index + 1;
                routeCosts[index] = cost;
                const auto estimate = static_cast<std::int32_t>(WalkEstimate(next, destination, stoppingRange));
                PushFrontier({estimate + cost, cost, index});
            }
        }
    }
    // The frontier ran dry without a cell in range. If no reached cell is nearer than the start,
    // closest is still the start and the path comes out empty.
    if (end < 0) end = closest;
    if (stoppingRange > 0 && !WithinWalkRange(RouteCell(end), destination, stoppingRange)) return {};

    for (std::int32_t index = end; index != startIndex; index = routeParents[index] - 1) {
        reversedRoute.push_back(RouteCell(index));
    }
    return std::deque<Cell>(reversedRoute.rbegin(), reversedRoute.rend());
}

bool MobileNavigation::TryWalkStep(Cell cell, glm::vec2 heading, Cell previousDirection, Cell& next) const {
    next = cell;
    float best = ForwardScore;
    for (const StepDirection& direction : StepDirections) {
        if (!CanStep(cell, direction.Step.x, direction.Step.y)) continue;
        float score = glm::dot(heading, direction.Heading);
        // Only a step that already leads forward earns the bonus, so it cannot rescue a sideways
        // one. Between two neighbouring directions the previous one wins until the heading is
        // about 3 degrees past the middle.
        if (direction.Step == previousDirection && score > ForwardScore) score += KeepDirectionBonus;
        if (score > best) {
            best = score;
            next = {cell.x + direction.Step.x, cell.y + direction.Step.y};
        }
    }
    return next != cell;
}

glm::vec2 MobileNavigation::JoystickHeading(glm::vec2 input, glm::vec3 cameraForward, glm::vec3 cameraRight) {
    // The camera's tilt is dropped so that a steep view does not weaken forward input. Looking
    // straight down leaves no forward part, and only input.x counts.
    glm::vec3 forward{cameraForward.x, 0, cameraForward.z};
    const float length = glm::length(forward);
    forward = length > 1e-5f ? forward / length : glm::vec3(0);
    const glm::vec2 heading{-(input.x * cameraRight.x + input.y * forward.x),
                            input.x * cameraRight.z + input.y * forward.z};
    const float headingLength = glm::length(heading);
    return headingLength > 0 ? heading / headingLength : glm::vec2(0);
}

}  // namespace quorvel
