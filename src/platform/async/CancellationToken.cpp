/*
 * Carries a cancellation request from one shared state to the actions registered on it. Tokens and
 * registrations hold that state by shared pointer; Add files an action under an id, Cancel empties
 * the list and runs the actions one after another, and Remove takes an action out or waits while
 * it runs. The cancelled flag is set under the mutex, so an action is either filed before Cancel
 * starts draining or run by Add itself.
 */
#include "platform/async/CancellationToken.h"

#include <algorithm>

#include "platform/async/CancellationState.h"
#include "platform/async/TimerQueue.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace quorvel {
namespace detail {
namespace {

void RunAction(const std::function<void()>& action) {
    try {
        action();
    } catch (...) {
        Log::WarningCurrent("cancellation action");
    }
}

}  // namespace

CancellationState::~CancellationState() {
    Drop(deadline_);
}

void CancellationState::Cancel() {
    Deadline deadline;
    {
        std::lock_guard lock(mutex_);
        if (cancelled_.load(std::memory_order_relaxed)) return;
        cancelled_.store(true, std::memory_order_release);
        cancellingThread_ = std::this_thread::get_id();
        // Taken out under the lock but dropped after it, so this mutex is not held while the timer
        // queue takes its own.
        std::swap(deadline, deadline_);
    }
    Drop(deadline);
    // One at a time, unlocked while it runs: an action may register, unregister or cancel other sources.
    for (;;) {
        std::function<void()> action;
        {
            std::lock_guard lock(mutex_);
            if (actions_.empty()) return;
            // Set in the same locked step that takes the action off the list, so Remove finds the
            // id in one place or the other.
            running_ = actions_.front().first;
            action = std::move(actions_.front().second);
            actions_.erase(actions_.begin());
        }
        RunAction(action);
        {
            std::lock_guard lock(mutex_);
            running_ = 0;
        }
        actionFinished_.notify_all();
    }
}

std::uint64_t CancellationState::Add(std::function<void()> action) {
    {
        std::lock_guard lock(mutex_);
        if (!cancelled_.load(std::memory_order_relaxed)) {
            const std::uint64_t id = nextId_++;
            actions_.emplace_back(id, std::move(action));
            return id;
        }
    }
    RunAction(action);
    return 0;
}

void CancellationState::Remove(std::uint64_t id) {
    std::function<void()> removed;  // destroyed unlocked
    std::unique_lock lock(mutex_);
    const auto found = std::find_if(actions_.rbegin(), actions_.rend(), [id](const auto& a) { return a.first == id; });
    if (found != actions_.rend()) {
        removed = std::move(found->second);
        // Turns the reverse iterator into a forward one to the same element: with ids 4, 5, 6 and
        // 5 found, next(found) is at 4 and its base() is at 5.
        actions_.erase(std::next(found).base());
        return;
    }
    // From inside the action itself it must not wait for itself.
    if (cancellingThread_ != std::this_thread::get_id()) actionFinished_.wait(lock, [&] { return running_ != id; });
}

// Schedules first, then swaps the new deadline in. What the local holds afterwards is dropped: the
// earlier deadline or, if Cancel got in between, the new one. The timer holds the state weakly, so
// a pending deadline does not keep it alive.
void CancellationState::CancelAfter(const std::shared_ptr<TimerQueue>& timers, double seconds) {
    if (IsCancelled()) return;
    Deadline deadline{timers, timers->Schedule(seconds, [weak = weak_from_this()] {
                          if (auto state = weak.lock()) state->Cancel();
                      })};
    {
        std::lock_guard lock(mutex_);
        if (!cancelled_.load(std::memory_order_relaxed)) std::swap(deadline, deadline_);
    }
    Drop(deadline);
}

void CancellationState::Drop(const Deadline& deadline) {
    if (auto timers = deadline.timers.lock()) timers->Remove(deadline.id);
}

}  // namespace detail

CancellationRegistration::CancellationRegistration(std::shared_ptr<detail::CancellationState> state, std::uint64_t id)
    : state_(std::move(state)), id_(id) {}

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        // Must come before the members are overwritten: it ends the old registration, which may
        // mean waiting for its running action.
        Unregister();
        state_ = std::move(other.state_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

CancellationRegistration::~CancellationRegistration() {
    Unregister();
}

void CancellationRegistration::Unregister() {
    if (state_ && id_ != 0) state_->Remove(id_);
    state_.reset();
    id_ = 0;
}

bool CancellationToken::IsCancellationRequested() const {
    return state_ && state_->IsCancelled();
}

void CancellationToken::ThrowIfCancelled() const {
    if (IsCancellationRequested()) throw OperationCancelled();
}

CancellationRegistration CancellationToken::Register(std::function<void()> action) const {
    // Without a state nothing can cancel, so the action is discarded without running.
    if (!state_) return {};
    const std::uint64_t id = state_->Add(std::move(action));
    return id == 0 ? CancellationRegistration() : CancellationRegistration(state_, id);
}

}  // namespace quorvel
