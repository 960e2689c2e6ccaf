#include "economy/Gathering.h"

#include "app/MobileApp.h"
#include "play/Movement.h"
#include "world/MobileWorld.h"

namespace quorvel {

void Gathering::CancelGatheringApproach() {
    if (gatherRequest == 0) return;
    gatherRequest = 0;
    gatherDeadline = 0;
    app_.movement->portalArrivalPending = false;
}

void Gathering::ResetGathering() {
    CancelGatheringApproach();
    gatherNode = 0;
    if (app_.world) app_.world->BindGatheringPlacement(std::nullopt);
}

}  // namespace quorvel
