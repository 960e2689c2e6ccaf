/*
 * Sends questions about items and creatures to the server and hands each answer to the callbacks
 * stored with the request. RequestInspection starts a request or parks it in a single waiting
 * place. AwaitInspection sends the command and supplies the fallback text, while
 * HandleInspectionPacket takes the reply; both end in FinishInspection, which then moves the
 * parked request on. They share activeInspection, whose serial lets a coroutine see that its
 * request is gone. Replies with point counts also fill the specialist point pane, which stays
 * after its request has ended and can take later "slinfo" packets.
 */
#include "combat/Inspection.h"

#include <utility>

#include <boost/asio/awaitable.hpp>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "combat/Specialists.h"
#include "content/Encyclopedia.h"
#include "content/MobileInventory.h"
#include "content/MobileItems.h"
#include "net/GameConnection.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel {

void Inspection::HandleInspectionPacket(const GamePacket& fields) {
    std::string stats;
    if (activeInspection) {
        const InspectionRequest& active = *activeInspection;
        if (MobileInspectionData::TryRead(fields, active.Vnum, active.Creature, active.EquipmentSlot,
                                          MobileItems::VisualOf(active.Vnum), stats)) {
            // When the allocation was read, Show has already run there, so FinishInspection is
            // told not to show the text a second time.
            const bool allocated = ReadSpecialistAllocation(fields, active, stats);
            FinishInspection(stats, !allocated, &fields);
            return;
        }
    }
    // The server's answer to an allocation refreshes the pane still open for that card.
    const auto& pane = app_.specialists->specialistPointsPane;
    std::int32_t id = 0;
    if (!pane || !pane->View || !pane->View->IsAttached() || !fields.Is("slinfo") ||
        fields.Count() != MobileInspectionData::AllocationFields || !MobileInspectionData::ReadNumber(fields[2], id) ||
        id != pane->Id) {
        return;
    }
    // A copy, because ReadSpecialistAllocation takes the request by reference and may replace the
    // pane that holds the original.
    const InspectionRequest request = pane->Inspection;
    if (MobileInspectionData::TryRead(fields, request.Vnum, false, request.EquipmentSlot,
                                      MobileItems::VisualOf(request.Vnum), stats)) {
        ReadSpecialistAllocation(fields, request, stats);
    }
}

// Checks the whole packet before it touches the pane, so a reply with a bad number leaves the pane
// as it was.
bool Inspection::ReadSpecialistAllocation(const GamePacket& fields, const InspectionRequest& inspection,
                                          const std::string& stats) {
    if (!inspection.PointControls || !inspection.PointControls->IsAttached() || !fields.Is("slinfo") ||
        fields.Count() != MobileInspectionData::AllocationFields) {
        return false;
    }
    std::int32_t id = 0;
    std::int32_t available = 0;
    if (!MobileInspectionData::ReadNumber(fields[2], id) || id <= 0 ||
        !MobileInspectionData::ReadNumber(fields[23], available) || available < 0) {
        return false;
    }
    std::array<std::int32_t, Specialists::Branches> points{};
    for (std::size_t b = 0; b < points.size(); ++b) {
        // One field per branch from field 24 on: branch 0 reads field 24, branch 1 field 25.
        if (!MobileInspectionData::ReadNumber(fields[24 + b], points[b]) || points[b] < 0 ||
            points[b] > Specialists::SpecialistPointCap) {
            return false;
        }
    }
    auto& pane = app_.specialists->specialistPointsPane;
    // Other controls or another card id mean a new pane, so points queued for one card never carry
    // over to the next.
    const bool fresh = !pane || pane->View != inspection.PointControls || pane->Id != id;
    if (fresh) {
        pane = std::make_shared<Specialists::SpecialistPointsPane>();
        pane->Inspection = inspection;
        pane->View = inspection.PointControls;
        pane->Id = id;
    }
    // The card as the pane shows it is a late answer to an earlier question, not the answer to an allocation: the
    // points the player queued, an allocation on the wire and the pane's controls (a press in progress would be
    // lost with them) stay. Only the re-read after an unanswered allocation (which emptied the queue) ends the wait.
    const bool keep = !fresh && pane->Points == points && pane->Available == available &&
                      (!pane->Waiting || pane->Queued != decltype(pane->Queued){});
    // The text is refreshed even when the pane itself is kept.
    if (inspection.Show) inspection.Show(stats);
    if (keep) return true;
    pane->Points = points;
    pane->Available = available;
    pane->Queued = {};
    pane->Waiting = false;
    pane->ResetRequested = false;
    app_.specialists->DrawSpecialistPoints(*pane);
    return true;
}

void Inspection::InspectInventoryItem(const MobileInventory::ItemSlot& item, ShowText display, ElementRef pointControls,
                                      ElementRef rewardArea) {
    // Rewards depend on the vnum alone, so they are added before any request, even for an item
    // that cannot be asked about.
    if (rewardArea) app_.encyclopedia->AddBoxRewards(*rewardArea, item.Vnum, nullptr);
    if (item.Bag == 0) {
        // Items that take no points never show the point controls.
        if (item.Rarity == NoPointsRarity) pointControls.reset();
        // The command names the slot; the vnum goes along for reading the reply and for finding
        // the equipment slot, which -1 leaves to the catalog.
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

void Inspection::OpenCreatureInspection(ActorKey selected, const TargetHud::TargetEntity& actor) {
    // For vnum 317 and id 2050, a type 2 actor with an owner sends "req_info 6 317 2050"; any
    // other sends "req_info 5 317".
    const bool companion = selected.type == 2 && actor.Owner > 0;
    std::string command = companion ? Text::Format("req_info 6 {0} {1}", actor.Vnum, selected.id)
                                    : Text::Format("req_info 5 {0}", actor.Vnum);
    const std::string title = actor.Name.empty() ? MobileLanguage::Text("Creature", "Créature") : actor.Name;
    const ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::None, title, CreatureWindowWidth);
    if (!body) return;
    const auto scroll = MobileUi::VerticalScroll();
    LabelRef line = MobileUi::Text(MobileLanguage::Text("Loading details…", "Chargement des détails…"), "body-copy");
    // Server text is shown literally, so markup characters in it do not change the look.
    line->SetRichText(false);
    scroll->Content().Add(line);
    body->Add(scroll);
    // The window may close while the request is pending; a weak reference lets the label go and
    // turns a late answer into a no-op.
    std::weak_ptr<ui::Label> weakLine = line;
    RequestInspection(
        std::move(command), actor.Vnum, true,
        [weakLine](const std::string& text) {
            const LabelRef shown = weakLine.lock();
            if (shown && shown->IsAttached()) shown->SetText(text);
        },
        -1, nullptr, nullptr);
}

void Inspection::RequestInspection(std::string command, std::int32_t vnum, bool creature, ShowText display,
                                   std::int32_t slot, ElementRef pointControls, ShowCellonState showCellonSlots) {
    // The vnum counts too, since another item in the same slot gives the same command. A Cellon
    // callback on either side rules out sharing, because this branch replaces just the display and
    // the controls. The request keeps its serial, so its running wait is not extended.
    if (activeInspection && activeInspection->Command == command && activeInspection->Vnum == vnum &&
        !showCellonSlots && !activeInspection->ShowCellonSlots) {
        activeInspection->Show = std::move(display);
        activeInspection->PointControls = std::move(pointControls);
        queuedInspection.reset();
        return;
    }
    if (slot < 0) slot = MobileItems::EquipmentType(vnum).Slot;
    InspectionRequest request{.Command = std::move(command),
                              .Vnum = vnum,
                              .EquipmentSlot = slot,
                              .Creature = creature,
                              .Show = std::move(display),
                              .ShowCellonSlots = std::move(showCellonSlots),
                              .PointControls = std::move(pointControls)};
    if (activeInspection) {
        // With A on the wire, asking B and then C leaves C waiting; the callbacks of B never run.
        queuedInspection = std::move(request);
    } else {
        StartInspection(std::move(request));
    }
}

void Inspection::StartInspection(InspectionRequest request) {
    request.Serial = ++lastSerial_;
    // Read before the move below. Counting starts at 1, so a started request differs from the
    // default 0.
    const std::uint64_t serial = request.Serial;
    activeInspection = std::move(request);
    Spawn(app_.GetEngine().GetMainLoop(), AwaitInspection(serial), "Inspection::AwaitInspection");
}

Task<void> Inspection::AwaitInspection(std::uint64_t serial) {
    // Answered, reset or replaced in the meantime: nothing more to do.
    const auto current = [this, serial] { return activeInspection && activeInspection->Serial == serial; };
    if (!current()) co_return;
    // Without a connection, or when sending fails, the wait is skipped and the fallback text
    // appears at once.
    if (const std::shared_ptr<GameConnection> connection = app_.game) {
        Task<bool> sending = connection->Send(activeInspection->Command);
        if (co_await std::move(sending)) co_await Delay(AnswerSeconds);
    }
    // Checked again because the request may have been answered or replaced during the wait;
    // finishing now would end somebody else's request.
    if (!current()) co_return;
    FinishInspection(
        MobileLanguage::Text("Details are currently unavailable.", "Les détails sont momentanément indisponibles."),
        true, nullptr);
}

// Needs an active request, which it dereferences unchecked; both callers make sure of that first.
void Inspection::FinishInspection(const std::string& stats, bool show, const GamePacket* fields) {
    // Both places are emptied before a callback runs, so a display that asks a new question finds
    // them free and its request is not wiped afterwards.
    InspectionRequest finished = std::move(*activeInspection);
    std::optional<InspectionRequest> next = std::exchange(queuedInspection, std::nullopt);
    activeInspection.reset();
    if (show && finished.Show) finished.Show(stats);
    // Runs whatever show says, and gets no state when the wait ended without a reply.
    if (finished.ShowCellonSlots) {
        finished.ShowCellonSlots(fields ? MobileInspectionData::ReadCellonJewelry(*fields) : std::nullopt);
    }
    if (!next) return;
    // A display that asked again has the newer question on the wire; the waiting one stays behind it.
    if (!activeInspection) {
        StartInspection(std::move(*next));
    } else if (!queuedInspection) {
        queuedInspection = std::move(next);
    }
}

// Drops both requests without calling their displays. A coroutine still waiting finds no matching
// serial and ends quietly; lastSerial_ keeps counting so that it cannot match a later request
// either.
void Inspection::ResetInspection() {
    activeInspection.reset();
    queuedInspection.reset();
    app_.specialists->specialistPointsPane.reset();
}

}  // namespace quorvel
