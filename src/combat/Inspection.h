#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "combat/MobileInspectionData.h"
#include "content/MobileInventory.h"
#include "platform/async/Task.h"
#include "play/TargetHud.h"
#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// Inspection of items and creatures: one active and one queued request, answered by the server's detail packets.
class Inspection {
public:
    using ShowText = std::function<void(const std::string&)>;
    using ShowCellonState = std::function<void(const std::optional<CellonJewelry>&)>;

    struct InspectionRequest {
        std::string Command;
        std::int32_t Vnum = 0;
        // Index into the equipment slots; -1 when the item catalog does not know the item.
        std::int32_t EquipmentSlot = -1;
        bool Creature = false;
        ShowText Show;
        ShowCellonState ShowCellonSlots;
        ElementRef PointControls;
        // Tells a request from a later one with the same command.
        std::uint64_t Serial = 0;
    };
    // How long an inspection waits for its answer after it went out.
    static constexpr double AnswerSeconds = 3.5;
    static constexpr float CreatureWindowWidth = 360;

    static constexpr std::int32_t NoPointsRarity = -2;
    static constexpr std::int32_t MaxInspectableVnum = 32767;

    explicit Inspection(MobileApp& app) : app_(app) {}

    std::optional<InspectionRequest> activeInspection;
    std::optional<InspectionRequest> queuedInspection;

    void HandleInspectionPacket(const GamePacket& fields);
    // The inventory window's inspection of an item: a worn-bag item by its slot, any other by its vnum; an item
    // that cannot be asked about gets an empty text at once.
    void InspectInventoryItem(const MobileInventory::ItemSlot& item, ShowText display, ElementRef pointControls,
                              ElementRef rewardArea);
    // One request on the wire and at most one waiting. The same question asked again while it is on the wire
    // only takes the new display; any other replaces the waiting one. Without an answer the display gets the
    // "unavailable" text. A slot below 0 is the item catalog's for the number.
    void RequestInspection(std::string command, std::int32_t vnum, bool creature, ShowText display, std::int32_t slot,
                           ElementRef pointControls, ShowCellonState showCellonSlots);
    // Hands a card's reply with its point counts to the point pane under the request's point controls; false
    // when it is no such reply or the controls are gone.
    bool ReadSpecialistAllocation(const GamePacket& fields, const InspectionRequest& inspection,
                                  const std::string& stats);
    // The details window of a monster, an NPC or the player's own companion.
    void OpenCreatureInspection(ActorKey selected, const TargetHud::TargetEntity& actor);
    void ResetInspection();

private:
    void StartInspection(InspectionRequest request);
    Task<void> AwaitInspection(std::uint64_t serial);
    // Ends the active request (showing the text when asked, the Cellon state read from the reply when there is
    // one) and starts the waiting one.
    void FinishInspection(const std::string& stats, bool show, const GamePacket* fields);

    MobileApp& app_;
    std::uint64_t lastSerial_ = 0;
};

}  // namespace quorvel
