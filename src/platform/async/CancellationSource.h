#pragma once

#include <initializer_list>
#include <memory>

#include "platform/async/CancellationToken.h"

namespace quorvel {

// Requests cancellation of the operations holding its tokens. Thread-safe. Its tokens stay usable after the
// source is gone (a deadline or a parent can still cancel them).
class CancellationSource {
public:
    CancellationSource();
    // A source that is cancelled as soon as any of `parents` is (at once when one already is). Cancelling it does
    // not cancel the parents.
    static CancellationSource LinkedTo(std::initializer_list<CancellationToken> parents);

    CancellationSource(CancellationSource&&) noexcept = default;
    CancellationSource& operator=(CancellationSource&&) noexcept = default;
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;

    // Runs every registered action once, on this thread; later calls do nothing.
    void Cancel();
    // Cancels `seconds` from now on the main loop's clock, in its Poll (deadlines are frame-accurate and follow a
    // ManualClock in tests). A later call replaces the earlier deadline. std::logic_error when no MainLoop exists.
    void CancelAfter(double seconds);
    bool IsCancellationRequested() const;
    CancellationToken Token() const { return CancellationToken(state_); }

private:
    std::shared_ptr<detail::CancellationState> state_;
};

}  // namespace quorvel
