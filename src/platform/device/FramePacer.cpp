/*
 * Steps a stored start time by whole periods.
 */
#include "platform/device/FramePacer.h"

namespace quorvel {

double FramePacer::Next(double now, double period) {
    double next = next_ ? *next_ + period : now + period;
    // With period 10 and 100 stored, now 115 gives 110, now 120 gives 120.
    if (next <= now - period) next = now;
    next_ = next;
    return next;
}

}  // namespace quorvel
