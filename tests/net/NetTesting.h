#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <exception>
#include <optional>
#include <stdexcept>
#include <thread>
#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/async/NetworkThread.h"
#include "platform/async/Task.h"
#include "platform/core/Clock.h"

namespace quorvel::nettest {

// Polls `loop` until `done()` holds; false after a generous real-time bound (real sockets are involved, and a
// machine busy with a build gives a sanitized megabyte stream little time).
template <class Predicate>
bool PollUntil(MainLoop& loop, Predicate done, std::chrono::seconds bound = std::chrono::seconds(60)) {
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        loop.Poll();
        std::this_thread::yield();
    }
    return true;
}

// Runs a flow on the main loop to its end, returning its result or rethrowing its failure.
template <class T>
T RunFlow(MainLoop& loop, Task<T> task) {
    bool done = false;
    std::exception_ptr failure;
    std::optional<T> result;
    boost::asio::co_spawn(loop.Context(), std::move(task), [&](std::exception_ptr error, T value) {
        failure = error;
        if (!error) result.emplace(std::move(value));
        done = true;
    });
    if (!PollUntil(loop, [&] { return done; })) throw std::runtime_error("the flow did not finish in time");
    if (failure) std::rethrow_exception(failure);
    return std::move(*result);
}

inline void RunFlow(MainLoop& loop, Task<void> task) {
    bool done = false;
    std::exception_ptr failure;
    boost::asio::co_spawn(loop.Context(), std::move(task), [&](std::exception_ptr error) {
        failure = error;
        done = true;
    });
    if (!PollUntil(loop, [&] { return done; })) throw std::runtime_error("the flow did not finish in time");
    if (failure) std::rethrow_exception(failure);
}

// The message of the failure nested in `failure`, or "" when there is none.
inline std::string NestedMessage(const std::exception& failure) {
    try {
        std::rethrow_if_nested(failure);
    } catch (const std::exception& cause) {
        return cause.what();
    } catch (...) {
        return "?";
    }
    return "";
}

// A main loop on the real clock and a network thread, in the order they must be torn down.
struct NetRig {
    SteadyClock clock;
    MainLoop loop{clock};
    NetworkThread network;
};

}  // namespace quorvel::nettest
