#pragma once

#include <optional>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileInventory.h"

namespace quorvel {

class MobileApp;

// The equipment workshop (upgrades, rarity, cellons) and its attempts.
class EquipmentWorkshop {
public:
    struct WorkshopAttempt {
        std::string Result;
    };

    explicit EquipmentWorkshop(MobileApp& app) : app_(app) {}

    ElementRef equipmentWorkshop;
    bool workshopConfirm = false;
    std::optional<MobileInventory::ItemSlot> workshopItem;
    std::optional<MobileInventory::ItemSlot> workshopIngredient;
    // The inspected jewel's cellon details as the server wrote them.
    std::optional<std::string> cellonJewelry;
    std::optional<WorkshopAttempt> workshopAttempt;
    bool cellonInspectionPending = false;

    // No attempt is ever pending before the workshop window exists, so nothing is claimed.
    bool HandleEquipmentWorkshopPacket(const GamePacket& fields) { return false; }

private:
    MobileApp& app_;
};

}  // namespace quorvel
