#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"
#include "world/Cell.h"
#include "world/MobileActorMove.h"

namespace quorvel {

class MobileApp;

// The player's movement: confirmed and predicted cells, the walk route, the joystick, the server's movement
// condition and the rest state. Prediction, walking and resting come with world play's movement; until then the
// player stands where the server puts them.
class Movement {
public:
    explicit Movement(MobileApp& app) : app_(app) {}

    Cell playerCell;
    Cell predictedCell;
    Cell stepCell;
    std::optional<std::deque<Cell>> walkRoute;
    // Joystick vector: x to the right, y up, length at most 1.
    ui::Vec2 movement;
    // The pointer holding the joystick; -1 when none.
    std::int32_t joystickPointer = -1;
    // The joystick of the current HUD page and its knob; none before the first HUD.
    ElementRef joystick;
    ElementRef joystickKnob;
    // From the server's condition packet.
    std::int32_t moveSpeed = 0;
    bool canMove = false;
    bool attackBlocked = false;
    double walkedDistance = 0;
    // Unscaled time at which the current step ends; 0 when no step runs.
    double stepEndsAt = 0;
    bool portalArrivalPending = false;
    bool playerResting = false;
    // The rest state asked for (true to sit) and not yet answered.
    std::optional<bool> pendingPlayerRest;
    bool standAfterRestReply = false;
    double playerRestReplyBy = 0;

    void ApplyActorMove(const MobileActorMove& move) {}
    // Makes `cell` both the known and the predicted cell and drops everything in flight; the actor is not moved.
    void ResetWalkPrediction(Cell cell, bool keepAttack);
    // The server's answer to a rest request for the own player.
    void ApplyPlayerRest(bool sitting);
    void UpdateMovement(double now, double frameTime) {}
    void UpdatePortalArrival() {}
    void UpdateWorldInteraction(double now) {}
    void UpdatePlayerRest(double now) {}
    void SetMovement(ui::Vec2 localPosition) {}
    // Routes the player to a cell of the current map, to within `portalReach` cells; walking comes with movement.
    void WalkToMapCell(std::int32_t map, Cell destination, std::int32_t portalReach) {}
    // Walks to within 3 cells of `cell`, then runs `open` while `isAvailable` still holds; comes with movement.
    void ApproachWorldInteraction(Cell cell, std::function<bool()> isAvailable, std::function<void()> open) {}
    // True when moving may start now; standing up comes with resting.
    bool TryStandPlayer(double now) { return true; }
    void ResetJoystick();
    void ReleaseJoystick(std::int32_t pointer);

private:
    MobileApp& app_;
};

}  // namespace quorvel
