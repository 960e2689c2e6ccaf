/*
 * Drives a TimerQueue with a clock set by hand, so timers fall due without real waiting. RunDue is
 * the only step that runs actions, and the tests fix what happens around it to timers that are
 * removed, added or failing.
 */
#include "platform/async/TimerQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "AsyncTesting.h"
#include "platform/core/Clock.h"

namespace quorvel {
namespace {

TEST(TimerQueueTest, ARemovedTimerNeverRunsAndARunTimerCannotBeRemoved) {
    ManualClock clock;
    TimerQueue timers(clock);
    std::vector<int> ran;
    const auto removed = timers.Schedule(1.0, [&] { ran.push_back(1); });
    const auto kept = timers.Schedule(1.0, [&] { ran.push_back(2); });
    EXPECT_TRUE(timers.Remove(removed));
    clock.Set(1.0);
    timers.RunDue();
    EXPECT_EQ(ran, std::vector<int>{2});
    // Remove returns true only for a timer still waiting, so one that has run and one already
    // removed both give false.
    EXPECT_FALSE(timers.Remove(kept));
    EXPECT_FALSE(timers.Remove(removed));
}

TEST(TimerQueueTest, ATimerScheduledWhileRunningWaitsForTheNextRun) {
    ManualClock clock;
    TimerQueue timers(clock);
    int runs = 0;
    // The action captures itself by reference and is due again at once. If RunDue also took timers
    // added during its own pass, it would never return.
    std::function<void()> again = [&] {
        ++runs;
        timers.Schedule(0.0, again);
    };
    timers.Schedule(0.0, again);
    timers.RunDue();
    EXPECT_EQ(runs, 1);
    timers.RunDue();
    EXPECT_EQ(runs, 2);
}

TEST(TimerQueueTest, AFailingActionIsLoggedAndTheOthersStillRun) {
    asynctest::CapturedLog log;
    ManualClock clock;
    TimerQueue timers(clock);
    bool later = false;
    timers.Schedule(0.0, [] { throw std::runtime_error("late"); });
    timers.Schedule(0.0, [&] { later = true; });
    timers.RunDue();
    EXPECT_TRUE(later);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "timer: std::runtime_error: late");
}

}  // namespace
}  // namespace quorvel
