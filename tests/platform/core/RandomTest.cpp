/*
 * Checks the seeded generator against exact values, the bounds of its integer and float ranges,
 * and the way the engine holds a replaceable source. Draws are consumed in order, so adding or
 * removing one shifts the expectations after it. A scripted source stands in where a test has to
 * choose the draws itself.
 */
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/engine/HeadlessRunner.h"

namespace quorvel {
namespace {

// std::mt19937 seeded 5489 first gives 3499211612, 581869302, 3890346734, 3586334585; a draw keeps the top 24 bits
// over 2^24: 3499211612 >> 8 = 13668795, 581869302 >> 8 = 2272926, 3890346734 >> 8 = 15196666,
// 3586334585 >> 8 = 14009119.
TEST(RandomTest, SeededDrawsAreExact) {
    SeededRandom random;
    EXPECT_EQ(random.Value(), 13668795.0f / 16777216.0f);  // 0.8147237
    EXPECT_EQ(random.Value(), 2272926.0f / 16777216.0f);   // 0.1354769
    // Ranges scale a draw: 10 × 0.9057919 → 9; 2 + 0.8350086 × (4 − 2) = 3.6700172.
    EXPECT_EQ(random.Range(0, 10), 9);
    // This is the fourth draw, as the integer range above used up the third.
    EXPECT_FLOAT_EQ(random.Range(2.0f, 4.0f), 2 + 2 * (14009119.0f / 16777216.0f));

    // Seed 42: 1608637542 >> 8 = 6283740.
    SeededRandom other(42);
    EXPECT_EQ(other.Value(), 6283740.0f / 16777216.0f);

    SeededRandom first(7);
    SeededRandom second(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(first.Value(), second.Value()) << i;
}

TEST(RandomTest, RangesStayInsideAndEmptyRangesGiveTheirMinimum) {
    SeededRandom random(3);
    for (int i = 0; i < 10000; ++i) {
        const float value = random.Value();
        ASSERT_TRUE(value >= 0 && value < 1) << value;
        // The lower bound is included and the upper one is not: results run from -3 to 3.
        const std::int32_t index = random.Range(-3, 4);
        ASSERT_TRUE(index >= -3 && index < 4) << index;
    }
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    EXPECT_EQ(random.Range(1.5f, 1.5f), 1.5f);
    // The widest range does not overflow.
    constexpr auto Lowest = std::numeric_limits<std::int32_t>::min();
    // The width here is 4294967295, which does not fit in an int32.
    constexpr auto Highest = std::numeric_limits<std::int32_t>::max();
    for (int i = 0; i < 100; ++i) ASSERT_LT(random.Range(Lowest, Highest), Highest);
}

// Hands out fixed values, so a test knows every draw.
class ScriptedRandom final : public Random {
public:
    explicit ScriptedRandom(std::vector<float> values) : values_(std::move(values)) {}
    // The index wraps, so the values repeat from the start once used up. The list must not be
    // empty, because its size is the divisor.
    float Value() override { return values_[next_++ % values_.size()]; }

private:
    std::vector<float> values_;
    std::size_t next_ = 0;
};

TEST(RandomTest, TheEngineDrawsFromTheSourceItIsGiven) {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    EXPECT_EQ(engine.GetRandom().Value(), 13668795.0f / 16777216.0f) << "seeded by default";
    engine.SetRandom(std::make_unique<ScriptedRandom>(std::vector<float>{0.25f, 0.999999f}));
    // 0.25 × 8 = 2, and for the next draw 0.999999 × 8 = 7.999992, which is cut to 7.
    EXPECT_EQ(engine.GetRandom().Range(0, 8), 2);
    EXPECT_EQ(engine.GetRandom().Range(0, 8), 7) << "a draw just below 1 stays inside";
    engine.SetRandom(nullptr);
    // Two draws were taken from two values, so the third wraps round to 0.25.
    EXPECT_EQ(engine.GetRandom().Value(), 0.25f) << "null keeps the current source";
}

}  // namespace
}  // namespace quorvel
