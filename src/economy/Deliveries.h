#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// Deliveries waiting to be claimed, market deliveries included.
class Deliveries {
public:
    explicit Deliveries(MobileApp& app) : app_(app) {}

    std::set<std::int32_t> deliverySlots;
    std::string deliveryMessage;
    ElementRef deliveryRows;
    LabelRef deliveryFeedback;
    bool deliveryWaiting = false;
    bool deliveryAnnounced = false;
    std::int32_t pendingDelivery = 0;
    std::int32_t deliveryAttempt = 0;

    void HandleDeliveryPacket(const GamePacket& fields) {}
    // No market claim is ever pending before the deliveries window exists.
    bool HandleMarketDeliveryFailure(const std::string& message) { return false; }
    void OpenDeliveryWindow() {}
    void ResetDeliveries();

private:
    MobileApp& app_;
};

}  // namespace quorvel
