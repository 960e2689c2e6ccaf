#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileInventory.h"
#include "platform/async/Task.h"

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
        // Tells a request from a later one with the same command.
        std::uint64_t Serial = 0;
    };
    // How long an inspection waits for its answer after it went out.
    static constexpr double AnswerSeconds = 3.5;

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
    // One request on the wire and at most one waiting. The same question asked again while it is on the wire
    // only takes the new display; any other replaces the waiting one. Without an answer the display gets the
    // "unavailable" text.
    void RequestInspection(std::string command, std::int32_t vnum, bool creature,
                           std::function<void(const std::string&)> display, std::int32_t slot, ElementRef pointControls,
                           std::function<void()> showCellonSlots);
    void ResetInspection();

private:
    void StartInspection(InspectionRequest request);
    Task<void> AwaitInspection(std::uint64_t serial);
    // Ends the active request (showing the text when asked) and starts the waiting one.
    void FinishInspection(const std::string& text, bool show);

    MobileApp& app_;
    std::uint64_t lastSerial_ = 0;
};

}  // namespace quorvel
