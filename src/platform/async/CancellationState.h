#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/async/CancellationToken.h"

namespace quorvel {

class TimerQueue;

namespace detail {

// What a source and its tokens share. Internal to platform/async.
class CancellationState : public std::enable_shared_from_this<CancellationState> {
public:
    ~CancellationState();

    bool IsCancelled() const { return cancelled_.load(std::memory_order_acquire); }
    void Cancel();
    // The registration's id, or 0 when the action already ran because cancellation had been requested.
    std::uint64_t Add(std::function<void()> action);
    void Remove(std::uint64_t id);
    void CancelAfter(const std::shared_ptr<TimerQueue>& timers, double seconds);
    // Registrations on the parents of a linked source; set before the state is shared.
    std::vector<CancellationRegistration> links;

private:
    struct Deadline {
        std::weak_ptr<TimerQueue> timers;
        std::uint64_t id = 0;
    };
    static void Drop(const Deadline& deadline);

    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    std::condition_variable actionFinished_;
    // In registration order. A vector keeps its storage between registrations, and removal searches from the
    // newest end, where a registration that ends soon after it began sits.
    std::vector<std::pair<std::uint64_t, std::function<void()>>> actions_;
    std::uint64_t nextId_ = 1;
    std::uint64_t running_ = 0;
    std::thread::id cancellingThread_;
    Deadline deadline_;
};

}  // namespace detail
}  // namespace quorvel
