#include "platform/core/Time.h"

#include <algorithm>

namespace quorvel {

void Time::BeginFrame() {
    double now = clock_.Now();
    // A clock that steps back (a test resetting its manual clock) must not produce a negative delta.
    unscaledDelta_ = std::max(0.0, now - frameTime_);
    frameTime_ = now;
    ++frameCount_;
}

}  // namespace quorvel
