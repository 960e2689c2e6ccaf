/*
 * Starts a coroutine and sends its failure, if any, to the log, as no caller waits for it. The
 * overload taking a loop passes that loop's executor to the other one.
 */
#include "platform/async/Spawn.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <string>

#include "platform/async/MainLoop.h"
#include "platform/core/Errors.h"
#include "platform/core/Log.h"

namespace quorvel {

void Spawn(MainLoop& loop, Task<void> task, std::string_view what) {
    Spawn(loop.Context().get_executor(), std::move(task), what);
}

void Spawn(const boost::asio::any_io_executor& executor, Task<void> task, std::string_view what) {
    // The name is copied because the caller's string_view may be gone when the coroutine ends.
    boost::asio::co_spawn(executor, std::move(task), [what = std::string(what)](std::exception_ptr failure) {
        if (!failure) return;
        try {
            std::rethrow_exception(failure);
        } catch (const OperationCancelled& cancelled) {
            Log::Debug(what + ": " + cancelled.what());
        } catch (...) {
            Log::WarningCurrent(what);
        }
    });
}

}  // namespace quorvel
