#include "combat/Inspection.h"

namespace quorvel {

void Inspection::HandleInspectionPacket(const GamePacket& fields) {}

void Inspection::RequestInspection(std::string command, std::int32_t vnum, bool creature,
                                   std::function<void(const std::string&)> display, std::int32_t slot,
                                   ElementRef pointControls, std::function<void()> showCellonSlots) {}

void Inspection::ResetInspection() {
    activeInspection.reset();
    queuedInspection.reset();
    specialistPointsPane.reset();
}

}  // namespace quorvel
