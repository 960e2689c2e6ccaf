#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileInventory.h"

namespace quorvel {

class MobileApp;

// Inspection of items and creatures: one active and one queued request, answered by the server's detail packets.
class Inspection {
public:
    struct InspectionRequest {
        std::string Command;
        std::int32_t Vnum = 0;
        bool Creature = false;
        std::function<void(const std::string&)> Display;
        std::int32_t Slot = -1;
        ElementRef PointControls;
        std::function<void()> ShowCellonSlots;
    };

    static constexpr std::int32_t NoPointsRarity = -2;
    static constexpr std::int32_t MaxInspectableVnum = 32767;

    explicit Inspection(MobileApp& app) : app_(app) {}

    std::optional<InspectionRequest> activeInspection;
    std::optional<InspectionRequest> queuedInspection;
    ElementRef specialistPointsPane;

    void HandleInspectionPacket(const GamePacket& fields);
    // The inventory window's inspection of an item: a worn-bag item by its slot, any other by its vnum; an item
    // that cannot be asked about gets an empty text at once.
    void InspectInventoryItem(const MobileInventory::ItemSlot& item, std::function<void(const std::string&)> display,
                              ElementRef pointControls, ElementRef rewardArea);
    void RequestInspection(std::string command, std::int32_t vnum, bool creature,
                           std::function<void(const std::string&)> display, std::int32_t slot, ElementRef pointControls,
                           std::function<void()> showCellonSlots);
    void ResetInspection();

private:
    MobileApp& app_;
};

}  // namespace quorvel
