#pragma once

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace quorvel {

// Completes `seconds` from now on the main loop's clock, in a Poll; fails with OperationCancelled when `token`
// fires first. Awaited only from a flow on the main loop (std::logic_error otherwise).
Task<void> Delay(double seconds, CancellationToken token = {});

}  // namespace quorvel
