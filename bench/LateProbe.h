#pragma once

#include <chrono>

#include "AllocationCount.h"
#include "platform/engine/Component.h"

namespace quorvel::bench {

// Marks the moment its late step runs, with the allocations made so far: two of them around the late steps a
// benchmark times.
class LateProbe final : public Component {
public:
    using Clock = std::chrono::steady_clock;

    LateProbe(int order, Clock::time_point& at, long& allocations) : at_(at), allocations_(allocations) {
        SetLateUpdateOrder(order);
    }

protected:
    void LateUpdate() override {
        allocations_ = Allocations();
        at_ = Clock::now();
    }

private:
    Clock::time_point& at_;
    long& allocations_;
};

}  // namespace quorvel::bench
