#include "combat/Inspection.h"

#include <utility>

#include <boost/asio/awaitable.hpp>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "content/Encyclopedia.h"
#include "content/MobileInventory.h"
#include "net/GameConnection.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/engine/Engine.h"

namespace quorvel {

void Inspection::HandleInspectionPacket(const GamePacket& fields) {}

void Inspection::InspectInventoryItem(const MobileInventory::ItemSlot& item,
                                      std::function<void(const std::string&)> display, ElementRef pointControls,
                                      ElementRef rewardArea) {
    if (rewardArea) app_.encyclopedia->AddBoxRewards(*rewardArea, item.Vnum, nullptr);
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
                                   ElementRef pointControls, std::function<void()> showCellonSlots) {
    if (activeInspection && activeInspection->Command == command && activeInspection->Vnum == vnum &&
        !showCellonSlots && !activeInspection->ShowCellonSlots) {
        activeInspection->Display = std::move(display);
        activeInspection->PointControls = std::move(pointControls);
        queuedInspection.reset();
        return;
    }
    // The equipment slot of a slot below 0 comes from the item catalog once it names equipment types.
    InspectionRequest request{std::move(command),        vnum, creature,
                              std::move(display),        slot, std::move(pointControls),
                              std::move(showCellonSlots)};
    if (activeInspection) {
        queuedInspection = std::move(request);
    } else {
        StartInspection(std::move(request));
    }
}

void Inspection::StartInspection(InspectionRequest request) {
    request.Serial = ++lastSerial_;
    const std::uint64_t serial = request.Serial;
    activeInspection = std::move(request);
    Spawn(app_.GetEngine().GetMainLoop(), AwaitInspection(serial), "Inspection::AwaitInspection");
}

Task<void> Inspection::AwaitInspection(std::uint64_t serial) {
    // Answered, reset or replaced in the meantime: nothing more to do.
    const auto current = [this, serial] { return activeInspection && activeInspection->Serial == serial; };
    if (!current()) co_return;
    if (const std::shared_ptr<GameConnection> connection = app_.game) {
        Task<bool> sending = connection->Send(activeInspection->Command);
        if (co_await std::move(sending)) co_await Delay(AnswerSeconds);
    }
    if (!current()) co_return;
    FinishInspection(
        MobileLanguage::Text("Details are currently unavailable.", "Les détails sont momentanément indisponibles."),
        true);
}

void Inspection::FinishInspection(const std::string& text, bool show) {
    InspectionRequest finished = std::move(*activeInspection);
    std::optional<InspectionRequest> next = std::exchange(queuedInspection, std::nullopt);
    activeInspection.reset();
    if (show && finished.Display) finished.Display(text);
    if (finished.ShowCellonSlots) finished.ShowCellonSlots();
    if (!next) return;
    // A display that asked again has the newer question on the wire; the waiting one stays behind it.
    if (!activeInspection) {
        StartInspection(std::move(*next));
    } else if (!queuedInspection) {
        queuedInspection = std::move(next);
    }
}

void Inspection::ResetInspection() {
    activeInspection.reset();
    queuedInspection.reset();
    specialistPointsPane.reset();
}

}  // namespace quorvel
