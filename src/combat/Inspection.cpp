#include "combat/Inspection.h"

#include <utility>

#include "app/MobileApp.h"

namespace quorvel {

void Inspection::HandleInspectionPacket(const GamePacket& fields) {}

void Inspection::InspectInventoryItem(const MobileInventory::ItemSlot& item,
                                      std::function<void(const std::string&)> display, ElementRef pointControls,
                                      ElementRef rewardArea) {
    if (rewardArea) app_.encyclopedia.AddBoxRewards(*rewardArea, item.Vnum, nullptr);
    // The equipment slot (-1) comes from the item catalog: an inventory slot is no equipment slot.
    if (item.Bag == 0) {
        // Items that take no points never show the point controls.
        if (item.Rarity == NoPointsRarity) pointControls.reset();
        RequestInspection("eqinfo 1 " + std::to_string(item.Slot), item.Vnum, false, std::move(display), -1,
                          std::move(pointControls), nullptr);
        return;
    }
    if (item.Vnum < 1 || item.Vnum > MaxInspectableVnum) {
        display("");
        return;
    }
    RequestInspection("eqinfo 2 " + std::to_string(item.Vnum), item.Vnum, false, std::move(display), -1, nullptr,
                      nullptr);
}

void Inspection::RequestInspection(std::string command, std::int32_t vnum, bool creature,
                                   std::function<void(const std::string&)> display, std::int32_t slot,
                                   ElementRef pointControls, std::function<void()> showCellonSlots) {}

void Inspection::ResetInspection() {
    activeInspection.reset();
    queuedInspection.reset();
    specialistPointsPane.reset();
}

}  // namespace quorvel
