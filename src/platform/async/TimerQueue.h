#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

namespace quorvel {

class Clock;

// Actions due at a time of a Clock, run by whoever owns the queue (the main loop, once per frame). Adding and
// removing are safe from any thread; every action either runs once or is removed, never both.
class TimerQueue {
public:
    using TimerId = std::uint64_t;

    explicit TimerQueue(const Clock& clock) : clock_(clock) {}

    const Clock& GetClock() const { return clock_; }
    // Due `seconds` from now on the queue's clock; zero or less means due at the next RunDue.
    TimerId Schedule(double seconds, std::function<void()> action);
    // True when the timer was still waiting: its action will then never run.
    bool Remove(TimerId id);
    // Runs, in due order, every action that is due now. An action's failure is logged and the others still run.
    void RunDue();
    // Drops every waiting action without running it.
    void Clear();
    std::size_t Size() const;

private:
    using Key = std::pair<double, TimerId>;

    const Clock& clock_;
    mutable std::mutex mutex_;
    std::map<Key, std::function<void()>> timers_;
    std::map<TimerId, double> dueTimes_;
    TimerId nextId_ = 1;
};

}  // namespace quorvel
