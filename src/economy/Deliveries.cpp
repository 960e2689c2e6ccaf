/*
 * Keeps the waiting packages and takes one claim at a time from the tap to its answer. Delivery
 * packets add slots; ClaimDelivery marks one as pending and starts SendClaim, which sends the
 * command and waits for a limited time. A server answer, a market failure or a failed send ends
 * the claim in FinishDelivery. pendingDelivery names the slot, 0 for none, deliveryWaiting locks
 * the buttons, and deliveryAttempt tells an old SendClaim that it has been replaced.
 * RefreshDeliveries redraws the window from this state, which lives on while the window is closed.
 */
#include "economy/Deliveries.h"

#include <boost/asio/awaitable.hpp>

#include <utility>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "net/GameConnection.h"
#include "platform/async/Delay.h"
#include "platform/async/Spawn.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel {

namespace {

constexpr double MaxListHeight = 280;

// Used both to send a claim and to check an announcement, so the two forms cannot drift apart;
// slot 7 gives "#deliver^7".
std::string ClaimCommand(std::int32_t slot) {
    return Text::Format("#deliver^{0}", slot);
}

}  // namespace

bool Deliveries::TryDeliverySlot(const GamePacket& fields, std::int32_t& slot) {
    slot = 0;
    const auto announced = fields.TryInt(1);
    if (!fields.Is("deliver") || fields.Count() != 3 || !announced || *announced <= 0) return false;
    // The announced command must be exactly the one built here: slot 7 with "#deliver^8" is
    // refused and leaves slot at 0.
    if (fields[2] != ClaimCommand(*announced)) return false;
    slot = *announced;
    return true;
}

std::string Deliveries::DeliveryRejection(std::string_view code) {
    if (code == "inventory_full") {
        return MobileLanguage::Text("Make space in your inventory to claim this package.",
                                    "Libérez de la place dans votre inventaire pour récupérer ce colis.");
    }
    if (code == "gold_limit") {
        return MobileLanguage::Text("Your gold balance is too high to claim this reward.",
                                    "Vous avez trop d'or pour récupérer cette récompense.");
    }
    return MobileLanguage::Text("The channel could not complete this claim.", "Le canal n'a pas pu remettre ce colis.");
}

void Deliveries::HandleDeliveryPacket(const GamePacket& fields) {
    if (std::int32_t slot = 0; TryDeliverySlot(fields, slot)) {
        deliverySlots.insert(slot);
        // The slot was announced again during its own claim, so part of it is still waiting; the
        // completion below then keeps it listed.
        if (slot == pendingDelivery) deliveryAnnounced = true;
        RefreshDeliveries();
        return;
    }
    // Announcements are taken at any time, but the answers below count only for a pending claim.
    if (pendingDelivery == 0) return;
    if (fields.Is("qop") && fields.Count() == 4 && fields[1] == "claim_reward") {
        // A completion for another slot, or with an unreadable number, is ignored and the claim
        // stays pending.
        if (fields[2] == "completed" && fields.TryInt(3) == pendingDelivery) {
            if (deliveryAnnounced) {
                FinishDelivery(false, MobileLanguage::Text("Part of the reward is still waiting.",
                                                           "Une partie de la récompense reste en attente."));
            } else {
                FinishDelivery(true, MobileLanguage::Text("Reward claimed.", "Récompense récupérée."));
            }
        } else if (fields[2] == "rejected") {
            // A rejection ends the pending claim whatever slot it names.
            FinishDelivery(false, DeliveryRejection(fields[3]));
        }
    } else if (fields.Is("say") && fields.Count() == 10 && fields[1] == "0" &&
               fields[2] == std::to_string(app_.playerId) && fields[3] == "13" &&
               fields.Join(4) == "Your market purchase has been delivered.") {
        // The line names no slot, so it counts for the pending one. Its six words fill fields 4 to
        // 9, hence the count of 10.
        FinishDelivery(true, MobileLanguage::Text("Market package claimed.", "Colis du marché récupéré."));
    }
}

// True means the outcome was shown in the open window. With the window closed the claim is still
// finished, but the result is false, as it is for an unrelated message.
bool Deliveries::HandleMarketDeliveryFailure(const std::string& message) {
    if (pendingDelivery == 0) return false;
    if (message == "Market delivery queued: MARKET_INVENTORY_FULL") {
        FinishDelivery(false, DeliveryRejection("inventory_full"));
    } else if (message == "Market delivery rejected: MARKET_ITEM_NOT_AVAILABLE" ||
               message == "Market delivery rejected: MARKET_ITEM_CONFIGURATION_MISMATCH") {
        FinishDelivery(true, MobileLanguage::Text("This market package is no longer available.",
                                                  "Ce colis du marché n'est plus disponible."));
    } else {
        return false;
    }
    return deliveryRows != nullptr;
}

void Deliveries::OpenDeliveryWindow() {
    const ElementRef body =
        app_.gameWindows->OpenWindow(GameMenuPanel::Deliveries, MobileLanguage::Text("Deliveries", "Livraisons"), 420);
    if (!body) return;
    deliveryFeedback = MobileUi::Text("", "body-copy");
    deliveryFeedback->SetRichText(false);
    deliveryFeedback->Style().SetWhiteSpace(ui::WhiteSpace::Normal);
    body->Add(deliveryFeedback);
    deliveryRows = MobileApp::QuestScroll("delivery-rows");
    deliveryRows->Style().SetMaxHeight(ui::Length::Px(MaxListHeight));
    body->Add(deliveryRows);
    RefreshDeliveries();
}

void Deliveries::RefreshDeliveries() {
    // No rows means the window is closed; the state has already changed and is drawn when the
    // window opens.
    if (!deliveryRows) return;
    deliveryFeedback->SetText(deliveryMessage);
    deliveryFeedback->SetDisplayed(!deliveryMessage.empty());
    ui::Element& list = deliveryRows->Content();
    list.Clear();
    if (deliverySlots.empty()) {
        list.Add(MobileUi::Text(MobileLanguage::Text("No deliveries waiting.", "Aucune livraison en attente."),
                                "body-copy"));
        return;
    }
    // Packages are numbered by their place in the list, not by slot.
    int number = 0;
    for (const std::int32_t slot : deliverySlots) {
        auto row = MobileUi::Element("actions split quest-row");
        row->Add(
            MobileUi::Text(MobileLanguage::Text("Package", "Colis") + Text::Format(" {0}", ++number), "body-copy"));
        auto claim =
            MobileUi::Action(MobileLanguage::Text("Claim", "Récupérer"), [this, slot] { ClaimDelivery(slot); });
        // With slot 7 pending after a timeout only its button works; while an answer is awaited
        // none does.
        claim->SetEnabled(!deliveryWaiting && (pendingDelivery == 0 || pendingDelivery == slot));
        row->Add(std::move(claim));
        list.Add(std::move(row));
    }
}

void Deliveries::ClaimDelivery(std::int32_t slot) {
    if (!deliverySlots.contains(slot) || deliveryWaiting || !app_.game) return;
    if (pendingDelivery != 0 && pendingDelivery != slot) return;
    pendingDelivery = slot;
    deliveryWaiting = true;
    // A flag left from an earlier try would make this claim's completion look partial.
    deliveryAnnounced = false;
    const std::int32_t attempt = ++deliveryAttempt;
    deliveryMessage = MobileLanguage::Text("Claiming delivery…", "Récupération de la livraison…");
    RefreshDeliveries();
    Spawn(app_.GetEngine().GetMainLoop(), SendClaim(slot, attempt), "Deliveries::SendClaim");
}

Task<void> Deliveries::SendClaim(std::int32_t slot, std::int32_t attempt) {
    // An own reference keeps the connection alive while this coroutine is suspended, even if
    // app_.game is replaced.
    const std::shared_ptr<GameConnection> connection = app_.game;
    Task<bool> sending = connection->Send(ClaimCommand(slot));
    const bool sent = co_await std::move(sending);
    // An answer, a reset or a newer claim has taken this one's place.
    const auto current = [this, attempt] { return deliveryAttempt == attempt && deliveryWaiting; };
    if (!sent) {
        if (current())
            FinishDelivery(false, MobileLanguage::Text("Unable to send. Try again.", "Échec de l'envoi. Réessayez."));
        co_return;
    }
    co_await Delay(ConfirmationSeconds);
    // The counter matters as much as the flag: once claim 1 has ended and claim 2 is waiting, the
    // flag is true again, and the counter keeps claim 1's timer from cutting claim 2 short.
    if (!current()) co_return;
    // The slot stays pending: only its Claim can be tapped again, and a late confirmation still ends it.
    deliveryWaiting = false;
    deliveryMessage = MobileLanguage::Text("The channel has not confirmed the delivery yet. You can retry.",
                                           "Le canal n'a pas encore confirmé la livraison. Vous pouvez réessayer.");
    RefreshDeliveries();
}

void Deliveries::FinishDelivery(bool remove, std::string message) {
    // Must run before pendingDelivery is cleared, since that names the slot to erase.
    if (remove) deliverySlots.erase(pendingDelivery);
    deliveryWaiting = false;
    deliveryAnnounced = false;
    pendingDelivery = 0;
    deliveryMessage = std::move(message);
    RefreshDeliveries();
}

// Drops only the handles to the window's elements; a claim in progress goes on, and its outcome is
// drawn when the window opens again.
void Deliveries::CloseDeliveryWindow() {
    deliveryRows.reset();
    deliveryFeedback.reset();
}

void Deliveries::ResetDeliveries() {
    CloseDeliveryWindow();
    deliverySlots.clear();
    deliveryMessage.clear();
    deliveryWaiting = false;
    deliveryAnnounced = false;
    // A server answer that still arrives for the dropped claim meets 0 here and is ignored.
    pendingDelivery = 0;
    // Answers to an older attempt are recognised by this counter and ignored.
    ++deliveryAttempt;
}

}  // namespace quorvel
