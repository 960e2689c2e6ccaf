#pragma once

// Included by .cpp files that hand CPU work to the pool; it brings in Asio's coroutine support.

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <type_traits>
#include <utility>

#include "platform/async/Task.h"

namespace quorvel {

// The CPU pool (key derivation, hashing, decoding downloads): a few threads shared by the whole process.
boost::asio::any_io_executor WorkerExecutor();

// Runs `work` on the CPU pool and resumes the awaiting flow on its own executor with the result, or rethrows what
// `work` threw. `work` is destroyed on the pool before the flow resumes, so what it owned is released by then.
// g++ 12 destroys a temporary that owns data twice when it is created inside a coroutine's co_await expression
// (`co_await OnWorker([copy] {...})` frees `copy` twice). Capture by reference, or name the work first:
// `auto work = [copy] {...}; co_await OnWorker(std::move(work));`.
template <class Work>
auto OnWorker(Work&& work) -> Task<std::invoke_result_t<std::decay_t<Work>&>> {
    using Result = std::invoke_result_t<std::decay_t<Work>&>;
    return boost::asio::co_spawn(
        WorkerExecutor(),
        [job = std::decay_t<Work>(std::forward<Work>(work))]() mutable -> Task<Result> {
            // co_spawn keeps this lambda until after it has handed the result on; the frame's own copy is gone
            // before that.
            auto owned = std::move(job);
            co_return owned();
        },
        boost::asio::use_awaitable);
}

}  // namespace quorvel
