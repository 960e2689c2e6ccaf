/*
 * Runs coroutines through Spawn on a MainLoop and checks what reaches the log: a warning for an
 * escaping exception, a debug line for a cancellation, nothing for a normal finish. The log
 * capture comes first, then Spawn, then a single Poll, after which the outcome must be there.
 */
#include "platform/async/Spawn.h"

#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>
#include <stdexcept>

#include "AsyncTesting.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

struct RefreshFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The unreachable co_return makes this a coroutine. Without it the exception would leave the call
// itself, before Spawn had a task.
Task<void> Fail(std::exception_ptr failure) {
    std::rethrow_exception(failure);
    co_return;
}

TEST(SpawnTest, AnEscapingFailureIsLoggedAsAWarningNamingItsType) {
    asynctest::CapturedLog log;
    ManualClock clock;
    MainLoop loop(clock);
    Spawn(loop, Fail(std::make_exception_ptr(RefreshFailure("no reply"))), "refresh list");
    loop.Poll();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Warning);
    EXPECT_EQ(log.lines[0].text, "refresh list: quorvel::(anonymous namespace)::RefreshFailure: no reply");
}

TEST(SpawnTest, ACancellationIsLoggedOnlyAtDebugLevel) {
    asynctest::CapturedLog log(LogLevel::Debug);
    ManualClock clock;
    MainLoop loop(clock);
    Spawn(loop, Fail(std::make_exception_ptr(OperationCancelled())), "wait");
    loop.Poll();
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].level, LogLevel::Debug);
    EXPECT_EQ(log.lines[0].text, "wait: The operation was cancelled.");
}

TEST(SpawnTest, ACompletedOperationLogsNothing) {
    asynctest::CapturedLog log(LogLevel::Debug);
    ManualClock clock;
    MainLoop loop(clock);
    bool ran = false;
    // The flag is a parameter, not a capture: captures die with the temporary lambda, while
    // parameters live in the coroutine frame.
    Spawn(
        loop,
        [](bool& ran) -> Task<void> {
            ran = true;
            co_return;
        }(ran),
        "quiet");
    loop.Poll();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace quorvel
