#pragma once

#include <atomic>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <exception>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/async/MainLoop.h"
#include "platform/core/Log.h"

namespace quorvel::asynctest {

// How a flow started by Start ended.
struct Outcome {
    std::atomic<bool> done{false};  // set after `failure`
    std::exception_ptr failure;
};

// Starts the coroutine `flow()` on `executor`; the outcome is written on that executor's thread.
template <class Executor, class Flow>
std::shared_ptr<Outcome> Start(const Executor& executor, Flow flow) {
    auto outcome = std::make_shared<Outcome>();
    boost::asio::co_spawn(executor, std::move(flow), [outcome](std::exception_ptr failure) {
        outcome->failure = failure;
        outcome->done = true;
    });
    return outcome;
}

// Repeats `step()` until `done()` holds; false after a generous real-time bound (work on other threads is involved).
template <class Step, class Predicate>
bool RepeatUntil(Step step, Predicate done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        step();
        std::this_thread::yield();
    }
    return true;
}

template <class Predicate>
bool PollUntil(MainLoop& loop, Predicate done) {
    return RepeatUntil([&] { loop.Poll(); }, done);
}

// Records log lines for the test's duration.
class CapturedLog {
public:
    explicit CapturedLog(LogLevel minimum = LogLevel::Info) {
        Log::SetMinimumLevel(minimum);
        previous_ = Log::SetSink([this](LogLevel level, std::string_view line) {
            lines.push_back({level, std::string(line)});
        });
    }
    ~CapturedLog() {
        Log::SetSink(std::move(previous_));
        Log::SetMinimumLevel(LogLevel::Info);
    }

    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;  // written under the log's own lock

private:
    Log::Sink previous_;
};

}  // namespace quorvel::asynctest
