#include "platform/async/AsyncLock.h"

#include <algorithm>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/async/Completion.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

struct Waiter {
    std::optional<detail::Completion> completion;  // present once it waits in the queue
    bool cancelled = false;                        // the token fired before the waiter queued
};

}  // namespace

struct AsyncLock::Impl {
    // Takes a waiting request out and fails it; whoever takes a waiter out of the queue completes it.
    void Cancel(const std::shared_ptr<Waiter>& waiter) {
        std::unique_lock lock(mutex);
        auto found = std::find(waiters.begin(), waiters.end(), waiter);
        if (found == waiters.end()) {
            waiter->cancelled = true;
            return;
        }
        waiters.erase(found);
        lock.unlock();
        detail::Complete(std::move(*waiter->completion), std::make_exception_ptr(OperationCancelled()));
    }

    std::mutex mutex;
    bool held = false;
    std::deque<std::shared_ptr<Waiter>> waiters;
};

AsyncLock::Guard::Guard(Guard&& other) noexcept : lock_(std::exchange(other.lock_, nullptr)) {}

AsyncLock::Guard& AsyncLock::Guard::operator=(Guard&& other) noexcept {
    if (this != &other) {
        if (lock_) lock_->Release();
        lock_ = std::exchange(other.lock_, nullptr);
    }
    return *this;
}

AsyncLock::Guard::~Guard() {
    if (lock_) lock_->Release();
}

AsyncLock::AsyncLock() : impl_(std::make_shared<Impl>()) {}

AsyncLock::~AsyncLock() = default;

Task<AsyncLock::Guard> AsyncLock::Acquire(CancellationToken token) {
    token.ThrowIfCancelled();
    // A free lock has no waiters (a release hands the permit straight on): taking it needs no wait at all.
    bool taken = false;
    {
        std::lock_guard lock(impl_->mutex);
        taken = !std::exchange(impl_->held, true);
    }
    if (taken) co_return Guard(*this);
    auto waiter = std::make_shared<Waiter>();
    CancellationRegistration registration;
    co_await boost::asio::async_initiate<decltype(boost::asio::use_awaitable), void(std::exception_ptr)>(
        [&](auto handler) {
            // Registered before the waiter is visible to Release, so nothing else touches `registration`.
            registration = token.Register([weak = std::weak_ptr(impl_), waiter] {
                if (auto impl = weak.lock()) impl->Cancel(waiter);
            });
            std::unique_lock lock(impl_->mutex);
            if (waiter->cancelled) {
                lock.unlock();
                detail::Complete(detail::Completion(std::move(handler)), std::make_exception_ptr(OperationCancelled()));
            } else if (!impl_->held) {
                impl_->held = true;
                lock.unlock();
                detail::Complete(detail::Completion(std::move(handler)));
            } else {
                waiter->completion.emplace(std::move(handler));
                impl_->waiters.push_back(waiter);
            }
        },
        boost::asio::use_awaitable);
    co_return Guard(*this);
}

void AsyncLock::Release() {
    std::shared_ptr<Waiter> next;
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->waiters.empty()) {
            impl_->held = false;
            return;
        }
        // The permit passes straight to the oldest waiter, so a newcomer cannot overtake it.
        next = std::move(impl_->waiters.front());
        impl_->waiters.pop_front();
    }
    detail::Complete(std::move(*next->completion));
}

}  // namespace quorvel
