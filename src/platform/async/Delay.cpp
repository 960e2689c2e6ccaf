/*
 * Suspends a main-loop coroutine until a timer fires or its token is cancelled. The timer and the
 * token's action share one completion, and the timer queue decides which of them may use it.
 */
#include "platform/async/Delay.h"

#include <boost/asio/async_result.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <memory>

#include "platform/async/Completion.h"
#include "platform/async/MainLoop.h"
#include "platform/async/TimerQueue.h"
#include "platform/core/Errors.h"

namespace quorvel {

Task<void> Delay(double seconds, CancellationToken token) {
    token.ThrowIfCancelled();
    auto timers = MainLoop::Of(co_await boost::asio::this_coro::executor).Timers();
    // Lives in the coroutine frame, so the action stays registered for the whole wait and is
    // unregistered when the coroutine ends.
    CancellationRegistration registration;
    co_await boost::asio::async_initiate<decltype(boost::asio::use_awaitable), void(std::exception_ptr)>(
        [&](auto handler) {
            // Whichever of the timer and the token takes the timer out of the queue completes the wait.
            auto completion = std::make_shared<detail::Completion>(std::move(handler));
            const auto id = timers->Schedule(seconds, [completion] { detail::Complete(std::move(*completion)); });
            // If the token was cancelled since the check at the top, Register runs the action at
            // once and the wait ends with OperationCancelled.
            registration = token.Register([timers, id, completion] {
                if (timers->Remove(id))
                    detail::Complete(std::move(*completion), std::make_exception_ptr(OperationCancelled()));
            });
        },
        boost::asio::use_awaitable);
}

}  // namespace quorvel
