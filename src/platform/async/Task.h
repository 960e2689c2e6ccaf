#pragma once

// Declares Task<T> without pulling in Asio: headers that only name Task-returning operations stay cheap to include.
// A .cpp that writes or awaits coroutines includes <boost/asio/awaitable.hpp> (and what else it uses) itself.

namespace boost::asio {
class any_io_executor;
template <typename T, typename Executor>
class awaitable;
}  // namespace boost::asio

namespace quorvel {

// An asynchronous operation. Started on the main loop it resumes on the main loop after every co_await,
// whichever thread finished the awaited work.
template <class T = void>
using Task = boost::asio::awaitable<T, boost::asio::any_io_executor>;

}  // namespace quorvel
