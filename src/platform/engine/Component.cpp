/*
 * Setters store their value first, then involve the engine only once the component is attached or
 * live.
 */
#include "platform/engine/Component.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace quorvel {

Engine& Component::GetEngine() const {
    return object_->GetEngine();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_) GetEngine().Refresh(*this);
}

void Component::SetLateUpdateOrder(int order) {
    if (lateUpdateOrder_ == order) return;
    lateUpdateOrder_ = order;
    // Sorting waits for the next RunLateSteps, so a change made during late steps leaves the
    // current pass in its old order.
    if (created_ && !destroyed_) GetEngine().lateOrderStale_ = true;
}

std::int64_t Component::MillisecondsSinceActivation() const {
    // activatedAt_ keeps its old value after a stop.
    if (!running_) return 0;
    double elapsed = (GetEngine().GetTime().RealtimeSinceStartup() - activatedAt_) * 1000.0;
    // The tolerance keeps 0.3 s − 0.1 s at 200 ms rather than 199.
    return static_cast<std::int64_t>(std::floor(elapsed + 1e-6));
}

}  // namespace quorvel
