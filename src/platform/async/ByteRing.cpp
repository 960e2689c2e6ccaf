#include "platform/async/ByteRing.h"

#include <algorithm>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <cstring>
#include <optional>

#include "platform/async/Completion.h"
#include "platform/core/Errors.h"

namespace quorvel {

struct ByteRing::Room {
    std::size_t needed = 0;
    std::optional<detail::Completion> completion;
};

ByteRing::ByteRing(std::size_t capacity) : bytes_(capacity), room_(std::make_unique<Room>()) {}

ByteRing::~ByteRing() = default;

std::size_t ByteRing::Free() const {
    return bytes_.size() - (written_.load() - read_.load());
}

bool ByteRing::TryWrite(std::span<const std::uint8_t> bytes) {
    if (Free() < bytes.size()) return false;
    const std::size_t written = written_.load(std::memory_order_relaxed);
    const std::size_t at = written % bytes_.size();
    const std::size_t first = std::min(bytes.size(), bytes_.size() - at);
    std::memcpy(bytes_.data() + at, bytes.data(), first);
    std::memcpy(bytes_.data(), bytes.data() + first, bytes.size() - first);
    written_.store(written + bytes.size(), std::memory_order_release);
    Signal();
    return true;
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
    events_.fetch_add(1, std::memory_order_release);
    events_.notify_one();  // no system call while the consumer is awake
}

std::span<const std::uint8_t> ByteRing::Wait() {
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
        events_.wait(seen, std::memory_order_acquire);
    }
}

void ByteRing::Consume(std::size_t count) {
    read_.store(read_.load(std::memory_order_relaxed) + count);
    // Both this and the producer's wish are sequentially consistent, so one of the two sides sees the other.
    if (roomWanted_.load()) GrantRoom(false);
}

}  // namespace quorvel
