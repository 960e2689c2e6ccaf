#include "platform/async/AbortOnCancel.h"

#include <boost/asio/post.hpp>
#include <mutex>

namespace quorvel {

struct AbortOnCancel::Armed {
    std::mutex mutex;  // held while aborting, so disarming waits for an abort in progress
    std::function<void()> abort;
};

AbortOnCancel::AbortOnCancel(const CancellationToken& token, boost::asio::any_io_executor executor,
                             std::function<void()> abort)
    : armed_(std::make_shared<Armed>()) {
    armed_->abort = std::move(abort);
    registration_ = token.Register([armed = armed_, executor = std::move(executor)] {
        boost::asio::post(executor, [armed] {
            std::lock_guard lock(armed->mutex);
            if (armed->abort) std::exchange(armed->abort, nullptr)();
        });
    });
}

AbortOnCancel::~AbortOnCancel() {
    registration_ = {};
    std::lock_guard lock(armed_->mutex);
    armed_->abort = nullptr;
}

}  // namespace quorvel
