#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/Geometry.h"
#include "world/Cell.h"

namespace quorvel {

class MobileWorld;

// A joystick vector (x right, y up) and the grid step it takes.
struct JoystickHeading {
    ui::Vec2 input;
    Cell step;
};

// `cell` moved `times` steps on.
Cell CellAlong(Cell cell, Cell step, std::int32_t times = 1);

// The first joystick direction, trying turns of 15°, whose step the world takes again and again from `from` over
// `cells` open cells; diagonal steps or straight ones. None without such a run.
std::optional<JoystickHeading> OpenJoystickHeading(MobileWorld& world, Cell from, std::int32_t cells, bool diagonal);

}  // namespace quorvel
