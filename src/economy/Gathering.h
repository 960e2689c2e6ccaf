#pragma once

#include <cstdint>

#include "app/GamePacket.h"
#include "platform/ui/Geometry.h"

namespace quorvel {

class MobileApp;

// Gathering nodes: walking to a node and the gathering request with its reply deadline.
class Gathering {
public:
    explicit Gathering(MobileApp& app) : app_(app) {}

    // Node being approached, 0 for none, and the real time until which the approach stands.
    std::int32_t gatherRequest = 0;
    double gatherDeadline = 0;
    std::int32_t gatherNode = 0;

    void CancelGatheringApproach();
    void HandleGatheringPacket(const GamePacket& fields) {}
    void ResetGathering();
    bool TryGatheringTap(ui::Vec2 viewport) { return false; }

private:
    MobileApp& app_;
};

}  // namespace quorvel
