#include "platform/async/ByteRing.h"

#include <algorithm>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <chrono>
#include <optional>
#include <thread>

#include "platform/async/Completion.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

// How long the consumer keeps looking before it sleeps: longer than a steady stream's gap between two writes, so
// that the producer seldom pays for a wake-up, and short beside a frame, so that an idle consumer costs little.
constexpr auto SpinTime = std::chrono::microseconds(50);

}  // namespace

struct ByteRing::Room {
    std::size_t needed = 0;
    std::optional<detail::Completion> completion;
};

ByteRing::ByteRing(std::size_t capacity) : bytes_(capacity), room_(std::make_unique<Room>()) {}

ByteRing::~ByteRing() = default;

std::size_t ByteRing::Free() const {
    return bytes_.size() - (written_.load() - read_.load());
}

std::span<std::uint8_t> ByteRing::Writable() {
    const std::size_t written = written_.load(std::memory_order_relaxed);
    const std::size_t at = written % bytes_.size();
    return std::span<std::uint8_t>(bytes_).subspan(at, std::min(Free(), bytes_.size() - at));
}

void ByteRing::Commit(std::size_t count) {
    written_.store(written_.load(std::memory_order_relaxed) + count, std::memory_order_release);
    Signal();
}

Task<void> ByteRing::WaitForRoom(std::size_t count, CancellationToken token) {
    CancellationRegistration registration;
    co_await boost::asio::async_initiate<decltype(boost::asio::use_awaitable), void(std::exception_ptr)>(
        [&](auto handler) {
            // Registered before the wait is visible; a cancellation that ran before it is seen under the lock.
            registration = token.Register([this] { GrantRoom(true); });
            bool waiting = false;
            {
                std::lock_guard lock(roomMutex_);
                waiting = !token.IsCancellationRequested();
                if (waiting) {
                    room_->needed = count;
                    room_->completion.emplace(std::move(handler));
                    roomWanted_.store(true);
                }
            }
            if (waiting) {
                GrantRoom(false);  // the consumer may have made the room before it could see the wish
            } else {
                detail::Complete(detail::Completion(std::move(handler)), std::make_exception_ptr(OperationCancelled()));
            }
        },
        boost::asio::use_awaitable);
}

void ByteRing::GrantRoom(bool cancelled) {
    std::unique_lock lock(roomMutex_);
    if (!room_->completion || (!cancelled && Free() < room_->needed)) return;
    detail::Completion completion(std::move(*room_->completion));
    room_->completion.reset();
    roomWanted_.store(false);
    lock.unlock();
    detail::Complete(std::move(completion), cancelled ? std::make_exception_ptr(OperationCancelled()) : nullptr);
}

void ByteRing::Finish() {
    finished_.store(true);
    Signal();
}

void ByteRing::Stop() {
    stopped_.store(true);
    Signal();
}

void ByteRing::Signal() {
    // Both this raise and the consumer's word that it sleeps are sequentially consistent, so either the consumer
    // sees the raise before it sleeps or this sees that it sleeps.
    events_.fetch_add(1);
    if (sleeping_.load()) events_.notify_one();
}

std::span<const std::uint8_t> ByteRing::Wait() {
    std::optional<std::chrono::steady_clock::time_point> spinUntil;
    for (;;) {
        // The events are read first: whatever happens after these checks changes them, so the wait cannot
        // sleep through it.
        const std::uint32_t seen = events_.load(std::memory_order_acquire);
        if (stopped_.load()) return {};
        const std::size_t read = read_.load(std::memory_order_relaxed);
        const std::size_t waiting = written_.load(std::memory_order_acquire) - read;
        if (waiting > 0) {
            const std::size_t at = read % bytes_.size();
            return std::span<const std::uint8_t>(bytes_).subspan(at, std::min(waiting, bytes_.size() - at));
        }
        if (finished_.load()) return {};
        const auto now = std::chrono::steady_clock::now();
        if (!spinUntil) spinUntil = now + SpinTime;
        if (now < *spinUntil) {
            std::this_thread::yield();
            continue;
        }
        sleeping_.store(true);
        if (events_.load() == seen) events_.wait(seen);
        sleeping_.store(false);
    }
}

void ByteRing::Consume(std::size_t count) {
    read_.store(read_.load(std::memory_order_relaxed) + count);
    // Both this and the producer's wish are sequentially consistent, so one of the two sides sees the other.
    if (roomWanted_.load()) GrantRoom(false);
}

}  // namespace quorvel
