/*
 * Moves a ManualClock by hand and checks which readings of Time stay fixed between BeginFrame
 * calls and which follow the clock live. Steps such as 0.25 and 0.125 are exact in binary, so the
 * sums are too.
 */
#include "platform/core/Time.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(TimeTest, FrameClockIsSampledOncePerFrameWhileRealTimeIsLive) {
    ManualClock clock(2.0);
    Time time(clock);
    EXPECT_EQ(time.FrameCount(), 0);
    EXPECT_EQ(time.UnscaledDeltaTime(), 0);

    clock.Advance(0.25);
    time.BeginFrame();
    clock.Advance(0.125);
    EXPECT_EQ(time.FrameCount(), 1);
    EXPECT_DOUBLE_EQ(time.UnscaledTime(), 2.25);
    EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0.25);
    EXPECT_DOUBLE_EQ(time.RealtimeSinceStartup(), 2.375);

    // The 0.125 s that passed after the first BeginFrame is not lost: it becomes the delta of this
    // frame, 2.375 - 2.25.
    time.BeginFrame();
    EXPECT_EQ(time.FrameCount(), 2);
    EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0.125);
}

TEST(TimeTest, ScaleAppliesToDeltaOnlyAndNeverGoesNegative) {
    ManualClock clock;
    Time time(clock);
    struct Case {
        double scale;
        double expectedScale;
    };
    for (auto [scale, expected] : {Case{0.5, 0.5}, Case{2, 2}, Case{0, 0}, Case{-1, 0}}) {
        time.SetTimeScale(scale);
        clock.Advance(0.5);
        time.BeginFrame();
        EXPECT_EQ(time.TimeScale(), expected) << scale;
        EXPECT_DOUBLE_EQ(time.DeltaTime(), 0.5 * expected) << scale;
        EXPECT_DOUBLE_EQ(time.UnscaledDeltaTime(), 0.5) << scale;
    }
}

TEST(TimeTest, ClockSteppingBackGivesZeroDelta) {
    ManualClock clock(5);
    Time time(clock);
    clock.Set(3);
    time.BeginFrame();
    // 3 - 5 would give -2. The delta is held at 0, yet UnscaledTime follows the clock back to 3.
    EXPECT_EQ(time.UnscaledDeltaTime(), 0);
    EXPECT_EQ(time.UnscaledTime(), 3);
}

}  // namespace
}  // namespace quorvel
