#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "world/Cell.h"
#include "world/MobileActorMove.h"

namespace quorvel {

class MobileApp;

// The player's movement: confirmed and predicted cells, the walk route and the joystick.
class Movement {
public:
    explicit Movement(MobileApp& app) : app_(app) {}

    Cell playerCell;
    Cell predictedCell;
    std::optional<std::deque<Cell>> walkRoute;
    // The pointer holding the joystick; -1 when none.
    std::int32_t joystickPointer = -1;
    bool portalArrivalPending = false;

    void ApplyActorMove(const MobileActorMove& move) {}
    void ReleaseJoystick(std::int32_t pointer) {
        if (pointer == joystickPointer) joystickPointer = -1;
    }

private:
    MobileApp& app_;
};

}  // namespace quorvel
