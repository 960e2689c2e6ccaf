#include "economy/Deliveries.h"

namespace quorvel {

void Deliveries::ResetDeliveries() {
    deliveryRows.reset();
    deliveryFeedback.reset();
    deliverySlots.clear();
    deliveryMessage.clear();
    deliveryWaiting = false;
    deliveryAnnounced = false;
    pendingDelivery = 0;
    // Answers to an older attempt are recognised by this counter and ignored.
    ++deliveryAttempt;
}

}  // namespace quorvel
