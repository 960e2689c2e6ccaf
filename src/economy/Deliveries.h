#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/async/Task.h"

namespace quorvel::ui {
class ScrollView;
}

namespace quorvel {

class MobileApp;

// Packages the server keeps for the player (rewards and market purchases), listed in the deliveries window and
// claimed one at a time: the claim waits 8 s for the channel's confirmation, rejection or failure text.
class Deliveries {
public:
    static constexpr double ConfirmationSeconds = 8;

    explicit Deliveries(MobileApp& app) : app_(app) {}

    // Waiting packages by delivery slot.
    std::set<std::int32_t> deliverySlots;
    // The window's feedback line; "" hides it.
    std::string deliveryMessage;
    std::shared_ptr<ui::ScrollView> deliveryRows;
    LabelRef deliveryFeedback;
    // A claim was sent and its confirmation time has not run out.
    bool deliveryWaiting = false;
    // The claimed slot was announced again during the claim: part of it is still waiting.
    bool deliveryAnnounced = false;
    // The slot being claimed; 0 for none.
    std::int32_t pendingDelivery = 0;
    // Moves with every claim and reset, so that an older claim's time-out does nothing.
    std::int32_t deliveryAttempt = 0;

    // "deliver" announces a package; "qop" and the market line end a claim.
    void HandleDeliveryPacket(const GamePacket& fields);
    // A failure text about the pending market claim ends it; true when the window showed it.
    bool HandleMarketDeliveryFailure(const std::string& message);
    void OpenDeliveryWindow();
    void RefreshDeliveries();
    void ClaimDelivery(std::int32_t slot);
    // The window closes; the packages and a pending claim stay.
    void CloseDeliveryWindow();
    void ResetDeliveries();
    // A "deliver" announcement carrying its own slot's claim command.
    static bool TryDeliverySlot(const GamePacket& fields, std::int32_t& slot);
    static std::string DeliveryRejection(std::string_view code);

private:
    Task<void> SendClaim(std::int32_t slot, std::int32_t attempt);
    void FinishDelivery(bool remove, std::string message);

    MobileApp& app_;
};

}  // namespace quorvel
