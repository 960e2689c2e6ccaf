#include "economy/FamilyFarm.h"

#include "app/MobileApp.h"

namespace quorvel {

void FamilyFarm::CloseFamilyFarmWindow(bool informServer) {
    const bool wasOpen = farmWindow != nullptr;
    farmWindow.reset();
    if (wasOpen && informServer) app_.SendWindowPacket("farm close");
}

}  // namespace quorvel
