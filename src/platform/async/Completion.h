#pragma once

#include <boost/asio/any_completion_handler.hpp>
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/post.hpp>
#include <exception>
#include <utility>

namespace quorvel::detail {

// A waiting coroutine's completion, kept with the executor it runs on. Not assignable: Asio 1.81's
// any_completion_handler move assignment wraps the handler in itself.
struct Completion {
    template <class Handler>
    explicit Completion(Handler handler)
        : executor(boost::asio::get_associated_executor(handler)), handler(std::move(handler)) {}
    Completion(Completion&&) = default;
    Completion& operator=(Completion&&) = delete;

    boost::asio::any_io_executor executor;
    boost::asio::any_completion_handler<void(std::exception_ptr)> handler;
};

// Completes through the waiter's own executor: a coroutine resumes where it runs (the main loop for a main-loop
// flow), never inline on the thread that completed it.
inline void Complete(Completion completion, std::exception_ptr failure = nullptr) {
    boost::asio::post(completion.executor,
                      [handler = std::move(completion.handler), failure]() mutable { std::move(handler)(failure); });
}

}  // namespace quorvel::detail
