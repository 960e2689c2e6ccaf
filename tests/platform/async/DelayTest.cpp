/*
 * Checks Delay on a manual clock: a waiting flow is resumed by MainLoop::Poll once the clock has
 * reached its time. The tests poll once first, so that the flow starts and sets its timer at the
 * current time, then move the clock and poll again. Cancelling the token or destroying the loop
 * must end the wait without leaving a timer or a coroutine behind.
 */
#include "platform/async/Delay.h"

#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>
#include <vector>

#include "AsyncTesting.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/TimerQueue.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

using asynctest::Start;

class DelayTest : public ::testing::Test {
protected:
    std::shared_ptr<asynctest::Outcome> StartDelay(double seconds, CancellationToken token = {}) {
        return Start(loop_.Context().get_executor(),
                     [seconds, token]() -> Task<void> { co_await Delay(seconds, token); });
    }

    ManualClock clock_;
    MainLoop loop_{clock_};
};

TEST_F(DelayTest, CompletesInThePollOnceTheClockReachesItsTime) {
    auto outcome = StartDelay(2.0);
    loop_.Poll();
    // The flow began its delay at 0, so it is due at 2.0 and not yet at 1.999.
    clock_.Set(1.999);
    loop_.Poll();
    EXPECT_FALSE(outcome->done.load());
    clock_.Set(2.0);
    EXPECT_FALSE(outcome->done.load());  // the clock alone does nothing; the Poll does
    loop_.Poll();
    EXPECT_TRUE(outcome->done.load());
    EXPECT_FALSE(outcome->failure);
}

TEST_F(DelayTest, DelaysFinishInTheOrderTheyAreDue) {
    std::vector<double> finished;
    for (double seconds : {3.0, 1.0, 2.0, 1.0}) {
        Start(loop_.Context().get_executor(), [&finished, seconds]() -> Task<void> {
            co_await Delay(seconds);
            finished.push_back(seconds);
        });
    }
    // Lets all four flows set their timers at time 0; the steps below then reach 1.0, 2.0 and 3.0,
    // finishing two, one and one.
    loop_.Poll();
    for (int step = 0; step < 3; ++step) {
        clock_.Advance(1.0);
        loop_.Poll();
    }
    EXPECT_EQ(finished, (std::vector<double>{1.0, 1.0, 2.0, 3.0}));
}

TEST_F(DelayTest, ACancelledDelayFailsAndLeavesNoTimer) {
    CancellationSource source;
    auto outcome = StartDelay(10.0, source.Token());
    loop_.Poll();
    // The flow is now waiting on its one timer; the cancel has to remove it instead of leaving it
    // until 10.0.
    EXPECT_EQ(loop_.Timers()->Size(), 1u);
    source.Cancel();
    loop_.Poll();
    ASSERT_TRUE(outcome->done.load());
    EXPECT_THROW(std::rethrow_exception(outcome->failure), OperationCancelled);
    EXPECT_EQ(loop_.Timers()->Size(), 0u);
}

TEST_F(DelayTest, DestroyingTheLoopReleasesAWaitingFlow) {
    // Counts the owners of the flow's data: one here and one in the flow's closure while it waits.
    auto held = std::make_shared<int>(0);
    {
        MainLoop loop(clock_);
        Start(loop.Context().get_executor(), [held]() -> Task<void> { co_await Delay(5.0); });
        loop.Poll();
        EXPECT_EQ(held.use_count(), 2);
    }
    // Back to 1 only if destroying the loop destroyed the suspended flow together with its
    // captures.
    EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
}  // namespace quorvel
