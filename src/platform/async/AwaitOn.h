#pragma once

// Included by .cpp files that await work on the network thread (or another executor); it brings in Asio's
// coroutine support.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <exception>
#include <utility>

#include "platform/async/MainLoop.h"
#include "platform/async/Task.h"

namespace quorvel {

template <class T>
struct AwaitOnSignature {
    using Type = void(std::exception_ptr, T);
};
template <>
struct AwaitOnSignature<void> {
    using Type = void(std::exception_ptr);
};

// Runs `work` on `where` and resumes the awaiting flow on its own executor with the result, or rethrows what
// `work` threw. A flow on a main loop holds that loop's hand-back (MainLoop::HoldHandBack) until the result is in
// the loop's queue, so a loop being destroyed waits for work still finishing elsewhere instead of taking a
// result after it is gone.
template <class T>
Task<T> AwaitOn(boost::asio::any_io_executor where, Task<T> work) {
    namespace asio = boost::asio;
    const asio::any_io_executor caller = co_await asio::this_coro::executor;
    co_return co_await asio::async_initiate<const asio::use_awaitable_t<>, typename AwaitOnSignature<T>::Type>(
        [where, caller](auto resume, Task<T> started) {
            asio::co_spawn(
                where, std::move(started),
                [resume = std::move(resume), caller, held = MainLoop::HoldHandBack(caller)](std::exception_ptr failure,
                                                                                            auto... result) mutable {
                    // Posted before `held` goes with this handler.
                    asio::post(caller, [resume = std::move(resume), failure, ... result = std::move(result)]() mutable {
                        std::move(resume)(failure, std::move(result)...);
                    });
                });
        },
        asio::use_awaitable, std::move(work));
}

}  // namespace quorvel
