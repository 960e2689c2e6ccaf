#include "play/Movement.h"

#include "app/MobileApp.h"
#include "platform/ui/Element.h"

namespace quorvel {

void Movement::ResetWalkPrediction(Cell cell, bool keepAttack) {
    app_.groundItems.CancelGroundPickup();
    if (!keepAttack) app_.skills.CancelAttackApproach();
    portalArrivalPending = false;
    predictedCell = playerCell = cell;
    walkedDistance = 0;
    stepEndsAt = 0;
    walkRoute.reset();
}

void Movement::ApplyPlayerRest(bool sitting) {
    playerResting = sitting;
    pendingPlayerRest.reset();
    standAfterRestReply = false;
}

void Movement::ResetJoystick() {
    app_.world->WakePlayer(app_.Now());
    joystickPointer = -1;
    movement = {0, 0};
}

void Movement::ReleaseJoystick(std::int32_t pointer) {
    if (pointer != joystickPointer) return;
    ResetJoystick();
    if (joystick && joystick->HasPointerCapture(pointer)) joystick->ReleasePointer(pointer);
}

}  // namespace quorvel
