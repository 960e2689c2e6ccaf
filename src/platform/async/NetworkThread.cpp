/*
 * Runs an io_context on a thread of its own from construction to destruction. Post queues work for
 * that thread, and NetworkContext exposes the io_context itself.
 */
#include "platform/async/NetworkThread.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <thread>

#include "platform/async/NetworkContext.h"
#include "platform/core/Log.h"

namespace quorvel {

struct NetworkThread::Impl {
    boost::asio::io_context context{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work{context.get_executor()};
    std::thread thread;
};

NetworkThread::NetworkThread() : impl_(std::make_unique<Impl>()) {
    impl_->thread = std::thread([&context = impl_->context] {
        for (;;) {
            try {
                // The work guard keeps run() from returning while idle; after an exception it is
                // simply called again.
                context.run();
                return;
            } catch (...) {
                Log::WarningCurrent("network thread");
            }
        }
    });
}

NetworkThread::~NetworkThread() {
    impl_->work.reset();
    // Makes run() return without working through the queued handlers; those left are destroyed
    // with the io_context, after the join.
    impl_->context.stop();
    impl_->thread.join();
}

void NetworkThread::Post(std::function<void()> action) {
    boost::asio::post(impl_->context, std::move(action));
}

bool NetworkThread::IsNetworkThread() const {
    return std::this_thread::get_id() == impl_->thread.get_id();
}

boost::asio::io_context& NetworkContext(NetworkThread& thread) {
    return thread.impl_->context;
}

}  // namespace quorvel
