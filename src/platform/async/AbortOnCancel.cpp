#include "platform/async/AbortOnCancel.h"

#include <boost/asio/post.hpp>
#include <mutex>

namespace quorvel {

struct AbortOnCancel::Armed : std::enable_shared_from_this<Armed> {
    std::mutex mutex;  // held while aborting, so disarming waits for an abort in progress
    std::function<void()> abort;
    boost::asio::any_io_executor executor;
};

AbortOnCancel::AbortOnCancel(const CancellationToken& token, boost::asio::any_io_executor executor,
                             std::function<void()> abort) {
    if (!token.CanBeCancelled()) return;  // nothing can fire: arm nothing
    armed_ = std::make_shared<Armed>();
    armed_->abort = std::move(abort);
    armed_->executor = std::move(executor);
    // The registration ends before armed_ can go, and waits for a running action, so a plain pointer serves, and
    // the action fits the function's own storage; only the posted abort needs to keep the state alive.
    registration_ = token.Register([armed = armed_.get()] {
        boost::asio::post(armed->executor, [armed = armed->shared_from_this()] {
            std::lock_guard lock(armed->mutex);
            if (armed->abort) std::exchange(armed->abort, nullptr)();
        });
    });
}

AbortOnCancel::~AbortOnCancel() {
    if (!armed_) return;
    registration_ = {};
    std::lock_guard lock(armed_->mutex);
    armed_->abort = nullptr;
}

}  // namespace quorvel
