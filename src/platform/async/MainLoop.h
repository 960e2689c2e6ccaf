#pragma once

#include <functional>
#include <memory>

namespace boost::asio {
class any_io_executor;
class io_context;
}  // namespace boost::asio

namespace quorvel {

class Clock;
class TimerQueue;

// The main thread's executor: an io_context the frame loop polls once per frame, so continuations and due timers
// run between frames on the main thread, never inline on the thread that finished the work. Its timers follow the
// given Clock, which keeps tests on a ManualClock deterministic.
class MainLoop {
public:
    // The constructing thread becomes the main thread; it alone calls Poll.
    explicit MainLoop(const Clock& clock);
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // Runs the timers that are due, then every handler that is ready; never blocks. A failure escaping a handler
    // is logged and polling goes on.
    void Poll();
    // From any thread: runs `action` on the main thread during a later Poll.
    void Post(std::function<void()> action);
    bool IsMainThread() const;
    const Clock& GetClock() const;
    const std::shared_ptr<TimerQueue>& Timers() const;
    // For co_spawn and I/O objects that complete on the main thread.
    boost::asio::io_context& Context();

    // The main loop whose io_context runs `executor`; std::logic_error when it is not a main loop's.
    static MainLoop& Of(const boost::asio::any_io_executor& executor);
    // The timers deadlines are kept on (CancellationSource::CancelAfter): those of the most recently constructed
    // main loop still alive, or null when there is none.
    static std::shared_ptr<TimerQueue> DeadlineTimers();

    // Held by work on another thread whose result comes back to a main loop (OnNetwork), from the work's start
    // until the result is in that loop's queue or the work is dropped. A loop waits, up to HandBackSeconds, until
    // none is held before it goes, so that no result is handed to a destroyed io_context. Empty (holding nothing)
    // for an executor that is not a main loop's.
    class HandBack {
    public:
        struct Count;
        HandBack() = default;
        explicit HandBack(std::shared_ptr<Count> count);
        HandBack(HandBack&&) noexcept = default;
        HandBack& operator=(HandBack&&) = delete;
        ~HandBack();

    private:
        std::shared_ptr<Count> count_;
    };
    static HandBack HoldHandBack(const boost::asio::any_io_executor& executor);
    static constexpr double HandBackSeconds = 5;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel
