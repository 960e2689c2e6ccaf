/*
 * Keeps waiting actions in a map ordered by due time and then id, with a second map from id to due
 * time so Remove can rebuild the key. Both change together under one mutex, and actions are run
 * and destroyed outside it.
 */
#include "platform/async/TimerQueue.h"

#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"

namespace quorvel {

TimerQueue::TimerId TimerQueue::Schedule(double seconds, std::function<void()> action) {
    const double due = clock_.Now() + seconds;
    std::lock_guard lock(mutex_);
    const TimerId id = nextId_++;
    timers_.emplace(Key{due, id}, std::move(action));
    dueTimes_.emplace(id, due);
    return id;
}

bool TimerQueue::Remove(TimerId id) {
    std::function<void()> removed;  // destroyed outside the lock: it may own things that use the queue
    std::lock_guard lock(mutex_);
    auto due = dueTimes_.find(id);
    if (due == dueTimes_.end()) return false;
    auto timer = timers_.find(Key{due->second, id});
    removed = std::move(timer->second);
    timers_.erase(timer);
    dueTimes_.erase(due);
    return true;
}

void TimerQueue::RunDue() {
    // Taken out in one step, so actions that schedule more timers cannot keep this call going.
    std::vector<std::function<void()>> due;
    {
        const double now = clock_.Now();
        std::lock_guard lock(mutex_);
        // The largest id makes the bound include timers due exactly now: at 10.0, keys (9.5, 3),
        // (10.0, 1) and (10.0, 7) are taken and (10.2, 2) stays.
        auto end = timers_.upper_bound(Key{now, UINT64_MAX});
        for (auto timer = timers_.begin(); timer != end; ++timer) {
            due.push_back(std::move(timer->second));
            dueTimes_.erase(timer->first.second);
        }
        timers_.erase(timers_.begin(), end);
    }
    for (auto& action : due) {
        try {
            action();
        } catch (...) {
            Log::WarningCurrent("timer");
        }
    }
}

void TimerQueue::Clear() {
    // Declared before the lock, so it is destroyed after the unlock: a dropped action's destructor
    // may lead to Remove, which takes the same mutex.
    std::map<Key, std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(timers_);
    dueTimes_.clear();
}

std::size_t TimerQueue::Size() const {
    std::lock_guard lock(mutex_);
    return timers_.size();
}

}  // namespace quorvel
