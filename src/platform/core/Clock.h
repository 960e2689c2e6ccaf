#pragma once

#include <atomic>
#include <chrono>

namespace quorvel {

// Source of "real time since start-up" in seconds. Nothing in the client reads the wall clock directly:
// the engine, timers and deadlines all ask a Clock, and tests substitute a ManualClock.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

// Moves only when told to. Safe to read from any thread (deadlines are checked on the network thread too).
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0.0) : now_(start) {}
    double Now() const override { return now_.load(std::memory_order_acquire); }
    void Set(double seconds) { now_.store(seconds, std::memory_order_release); }
    void Advance(double seconds) { Set(Now() + seconds); }

private:
    std::atomic<double> now_;
};

}  // namespace quorvel
