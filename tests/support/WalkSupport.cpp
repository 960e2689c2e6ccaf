/*
 * Searches the compass for a joystick push that the world turns into one steady grid step over a
 * whole run of cells.
 */
#include "support/WalkSupport.h"

#include <cmath>

#include "world/MobileWorld.h"

namespace quorvel {

Cell CellAlong(Cell cell, Cell step, std::int32_t times) {
    return {cell.x + step.x * times, cell.y + step.y * times};
}

std::optional<JoystickHeading> OpenJoystickHeading(MobileWorld& world, Cell from, std::int32_t cells, bool diagonal) {
    for (int degrees = 0; degrees < 360; degrees += 15) {
        const float angle = static_cast<float>(degrees) * 3.14159265f / 180;
        const glm::vec2 input{std::cos(angle), std::sin(angle)};
        Cell next;
        if (!world.TryWalkStep(from, input, {}, next)) continue;
        const Cell step{next.x - from.x, next.y - from.y};
        if ((step.x != 0 && step.y != 0) != diagonal) continue;
        bool open = true;
        // The first step was taken above with no previous step; the later ones pass it on and must
        // land exactly in line. With cells = 3, k runs over 1 and 2.
        for (std::int32_t k = 1; k < cells && open; ++k) {
            open = world.TryWalkStep(CellAlong(from, step, k), input, step, next) && next == CellAlong(from, step, k + 1);
        }
        if (open) return JoystickHeading{{input.x, input.y}, step};
    }
    return std::nullopt;
}

}  // namespace quorvel
