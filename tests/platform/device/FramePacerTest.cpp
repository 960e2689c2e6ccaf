/*
 * Checks the start times FramePacer::Next returns, in seconds, for a given current time and frame
 * period. Time is passed in as plain numbers, so nothing here sleeps.
 */
#include "platform/device/FramePacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel {
namespace {

constexpr double Period = 1.0 / 60;

TEST(FramePacerTest, FramesThatWakeLateStayOnTheGridWithoutDrift) {
    FramePacer pacer;
    double first = pacer.Next(0.004, Period);
    EXPECT_DOUBLE_EQ(first, 0.004 + Period);
    double next = first;
    // Every frame wakes 0.3 ms late and works 2 ms; the grid does not move.
    for (int frame = 1; frame <= 600; ++frame) next = pacer.Next(next + 0.0023, Period);
    // Adding a period to each wake-up time instead would end 600 x 2.3 ms = 1.38 s late.
    EXPECT_NEAR(next, first + 600 * Period, 1e-9);
}

TEST(FramePacerTest, AnOverrunCatchesUpWithinAPeriodAndStartsANewGridBeyondOne) {
    struct Step {
        const char* what;
        double now;
        double period;
        double expected;
    };
    // The steps share one pacer, so their order matters. At 3 periods + 8 ms the slot is missed by
    // less than a period and is still returned, though past. At 0.5 the due slot, 5 periods or
    // about 0.083, is too far behind, so now itself starts the new grid.
    const std::vector<Step> steps = {
        {"first frame", 0.000, Period, Period},
        {"on time", Period + 0.002, Period, 2 * Period},
        {"half a period late: the next frame starts at once, on the grid", 3 * Period + 0.008, Period, 3 * Period},
        {"back on time", 3 * Period + 0.002, Period, 4 * Period},
        {"a stall of several periods: at once, on a new grid", 0.5, Period, 0.5},
        {"the new grid", 0.502, Period, 0.5 + Period},
        {"a new target rate: the next gap is the new period", 0.5 + Period + 0.002, 1.0 / 30, 0.5 + Period + 1.0 / 30},
    };
    FramePacer pacer;
    for (const Step& step : steps) EXPECT_NEAR(pacer.Next(step.now, step.period), step.expected, 1e-12) << step.what;
}

}  // namespace
}  // namespace quorvel
