#pragma once

// Included by .cpp files that await work on the network thread (or another executor); it brings in Asio's
// coroutine support.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/async/Completion.h"
#include "platform/async/MainLoop.h"
#include "platform/async/Task.h"

namespace quorvel {
namespace detail {

// What the started work and the flow awaiting it share: the outcome, or the waiting flow once it waits first.
template <class T>
struct StartedWork {
    using Value = std::conditional_t<std::is_void_v<T>, bool, T>;

    std::mutex mutex;
    bool done = false;
    std::exception_ptr failure;
    std::optional<Value> value;
    std::optional<Completion> waiter;
    std::optional<MainLoop::HandBack> held;
};

// Records the outcome and resumes the flow already waiting for it, if any.
template <class T, class... Result>
void Finish(StartedWork<T>& started, std::exception_ptr failure, Result&&... result) {
    std::optional<Completion> waiter;
    std::optional<MainLoop::HandBack> held;
    {
        const std::lock_guard lock(started.mutex);
        started.done = true;
        started.failure = failure;
        if constexpr (sizeof...(result) > 0) started.value.emplace(std::forward<Result>(result)...);
        if (started.waiter) waiter.emplace(std::move(*started.waiter));
        if (started.held) held.emplace(std::move(*started.held));
    }
    // Posted before `held` goes.
    if (waiter) Complete(std::move(*waiter));
}

template <class T>
Task<void> RunStarted(std::shared_ptr<StartedWork<T>> started, Task<T> work) {
    std::exception_ptr failure;
    std::optional<typename StartedWork<T>::Value> value;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(work);
        } else {
            value.emplace(co_await std::move(work));
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (value) {
        Finish(*started, nullptr, std::move(*value));
    } else {
        Finish(*started, failure);
    }
}

template <class T>
Task<T> AwaitStarted(std::shared_ptr<StartedWork<T>> started) {
    namespace asio = boost::asio;
    bool done = false;
    {
        const std::lock_guard lock(started->mutex);
        done = started->done;
    }
    if (!done) {
        co_await asio::async_initiate<const asio::use_awaitable_t<>, void(std::exception_ptr)>(
            [&started](auto resume) {
                std::unique_lock lock(started->mutex);
                if (started->done) {
                    lock.unlock();
                    Complete(Completion(std::move(resume)));
                    return;
                }
                started->held.emplace(MainLoop::HoldHandBack(asio::get_associated_executor(resume)));
                started->waiter.emplace(std::move(resume));
            },
            asio::use_awaitable);
    }
    if (started->failure) std::rethrow_exception(started->failure);
    if constexpr (!std::is_void_v<T>) co_return std::move(*started->value);
}

}  // namespace detail

// Starts `work` on `where` at once and returns what resumes the awaiting flow on its own executor with the
// result, or rethrows what `work` threw. Started at the call, so work handed over one call after another runs in
// call order, without waiting for the caller's next turn. A flow on a main loop, once it waits, holds that loop's
// hand-back (MainLoop::HoldHandBack) until the result is in the loop's queue, so a loop being destroyed waits for
// work still finishing elsewhere instead of taking a result after it is gone. The returned task may be dropped
// unawaited: the work still runs to its end.
template <class T>
Task<T> AwaitOn(boost::asio::any_io_executor where, Task<T> work) {
    auto started = std::make_shared<detail::StartedWork<T>>();
    boost::asio::co_spawn(std::move(where), std::move(work), [started](std::exception_ptr failure, auto... result) {
        detail::Finish(*started, failure, std::move(result)...);
    });
    return detail::AwaitStarted(std::move(started));
}

// The work and what awaits its result, apart: `start` runs the work wherever and whenever its holder runs it (a
// sender that starts several pieces of work in one step), `result` resumes the awaiting flow as AwaitOn's does.
// Dropping `start` unrun leaves `result` waiting for ever.
template <class T>
struct HandedOver {
    Task<void> start;
    Task<T> result;
};

template <class T>
HandedOver<T> HandOver(Task<T> work) {
    auto started = std::make_shared<detail::StartedWork<T>>();
    return {detail::RunStarted(started, std::move(work)), detail::AwaitStarted(started)};
}

}  // namespace quorvel
