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
// `work` threw.
template <class Work>
auto OnWorker(Work work) -> Task<std::invoke_result_t<Work&>> {
    using Result = std::invoke_result_t<Work&>;
    co_return co_await boost::asio::co_spawn(
        WorkerExecutor(), [work = std::move(work)]() mutable -> Task<Result> { co_return work(); },
        boost::asio::use_awaitable);
}

}  // namespace quorvel
