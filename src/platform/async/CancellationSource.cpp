#include "platform/async/CancellationSource.h"

#include <stdexcept>

#include "platform/async/CancellationState.h"
#include "platform/async/MainLoop.h"

namespace quorvel {

CancellationSource::CancellationSource() : state_(std::make_shared<detail::CancellationState>()) {}

CancellationSource CancellationSource::LinkedTo(std::initializer_list<CancellationToken> parents) {
    CancellationSource source;
    for (const auto& parent : parents) {
        // Weak: a parent outliving its children must not keep them alive; a child's state unregisters on its end.
        source.state_->links.push_back(parent.Register([weak = std::weak_ptr(source.state_)] {
            if (auto child = weak.lock()) child->Cancel();
        }));
    }
    return source;
}

void CancellationSource::Cancel() {
    state_->Cancel();
}

void CancellationSource::CancelAfter(double seconds) {
    auto timers = MainLoop::DeadlineTimers();
    if (!timers) throw std::logic_error("CancelAfter needs a MainLoop to keep its deadline.");
    state_->CancelAfter(timers, seconds);
}

bool CancellationSource::IsCancellationRequested() const {
    return state_->IsCancelled();
}

}  // namespace quorvel
