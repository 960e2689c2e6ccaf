// Key tracks of the map components: the model animation's vector and rotation tracks and the map effect's track.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "world/MobileMapEffect.h"
#include "world/MobileMapModelAnimation.h"

namespace quorvel {

void PrintTo(const KeyBlend& blend, std::ostream* out) {
    *out << "(" << blend.a << ", " << blend.b << ", " << blend.fraction << ")";
}

namespace {

struct PairCase {
    std::vector<std::int32_t> times;
    std::int32_t time;
    std::int32_t span;
    KeyBlend pair;
};

TEST(MobileMapModelAnimation, KeyPairBlendsAndWrapsOnlyInsideTheSpan) {
    const PairCase cases[] = {
        {{0, 100}, 50, 0, {0, 1, 0.5f}},
        {{0, 100}, -10, 0, {0, 1, 0}},  // before the first key: limited to 0
        {{0, 100}, 100, 0, {1, 1, 0}},
        {{0, 100}, 150, 0, {1, 1, 0}},        // span 0: the last key holds
        {{0, 100}, 150, 200, {1, 0, 0.5f}},   // halfway from the last key back to the first
        {{0, 100}, 250, 200, {1, 1, 0}},      // past the span: no wrapping
        {{20, 100}, 160, 200, {1, 0, 0.5f}},  // the loop closes at span + the first key's time
        {{0, 250}, 240, 200, {0, 1, 0.96f}},
        {{0, 100, 100}, 100, 0, {2, 2, 0}},
        {{0, 50, 50, 100}, 20, 0, {0, 1, 0.4f}},
        {{0, 50, 50, 100}, 50, 0, {2, 3, 0}},
        {{10}, 5, 0, {0, 0, 0}},
        {{10}, 30, 100, {0, 0, 0.2f}},
        {{}, 5, 100, {0, 0, 0}},
        {{INT_MIN, INT_MAX}, 0, 0, {0, 1, 0.5f}},  // no overflow between extreme key times
    };
    for (const PairCase& c : cases) {
        const KeyBlend pair = MobileMapModelAnimation::KeyPair(c.times, c.time, c.span);
        EXPECT_EQ(pair.a, c.pair.a) << "time " << c.time << " span " << c.span;
        EXPECT_EQ(pair.b, c.pair.b) << "time " << c.time << " span " << c.span;
        EXPECT_NEAR(pair.fraction, c.pair.fraction, 1e-6f) << "time " << c.time << " span " << c.span;
    }
}

TEST(MobileMapModelAnimation, LeftKeyIsTheLastKeyAtOrBeforeTheTime) {
    const std::vector<std::int32_t> times = {0, 100, 100, 200};
    EXPECT_EQ(MobileMapModelAnimation::LeftKey(times, -5), 0u);
    EXPECT_EQ(MobileMapModelAnimation::LeftKey(times, 99), 0u);
    EXPECT_EQ(MobileMapModelAnimation::LeftKey(times, 100), 2u);
    EXPECT_EQ(MobileMapModelAnimation::LeftKey(times, 150), 2u);
    EXPECT_EQ(MobileMapModelAnimation::LeftKey(times, 900), 3u);
    EXPECT_EQ(MobileMapModelAnimation::LeftKey(std::vector<std::int32_t>{50}, 0), 0u);
    EXPECT_EQ(MobileMapModelAnimation::LeftKey({}, 0), 0u);
}

TEST(MobileMapModelAnimation, VectorTracksMixAndFallBackToRest) {
    const glm::vec3 first{0, 2, 4};
    const glm::vec3 second{10, 0, 8};
    const MobileMapModelAnimation::VectorTrack track{{0, 100}, {first, second}};
    const glm::vec3 rest{7, 7, 7};
    EXPECT_EQ(track.Sample(50, rest, 0), glm::vec3(5, 1, 6));
    EXPECT_EQ(track.Sample(150, rest, 0), second);
    EXPECT_EQ(track.Sample(150, rest, 200), glm::vec3(5, 1, 6));
    EXPECT_EQ(MobileMapModelAnimation::VectorTrack{}.Sample(50, rest, 0), rest);
    // A track whose lists disagree in length has only the keys both give.
    const MobileMapModelAnimation::VectorTrack uneven{{0, 100}, {first}};
    EXPECT_EQ(uneven.Sample(50, rest, 0), first);
    EXPECT_EQ((MobileMapModelAnimation::VectorTrack{{}, {first}}.Sample(50, rest, 0)), rest);
}

TEST(MobileMapModelAnimation, RotationTracksInterpolateSphericallyAndFallBackToRest) {
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const MobileMapModelAnimation::RotationTrack track{{0, 100}, {glm::quat(1, 0, 0, 0), quarterTurn}};
    const glm::quat halfway = track.Sample(50, glm::quat(1, 0, 0, 0), 0);
    EXPECT_NEAR(glm::degrees(glm::angle(halfway)), 45, 1e-3);
    EXPECT_NEAR(glm::length(halfway), 1, 1e-6);
    EXPECT_NEAR(glm::dot(track.Sample(300, {}, 0), quarterTurn), 1, 1e-6);
    const glm::quat rest = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0));
    EXPECT_EQ(MobileMapModelAnimation::RotationTrack{}.Sample(50, rest, 0), rest);
}

using Key = MobileMapEffect::Key;
using Track = MobileMapEffect::Track;

TEST(MobileMapEffect, TrackTimesLoopFromTheirStart) {
    const Track track(2, 5, 10, 100, {});  // keys 2 … 5 of 100 key times each, 10 keys a second
    EXPECT_EQ(track.start, 200);
    EXPECT_EQ(track.span, 400);
    EXPECT_EQ(track.rate, 1000);
    EXPECT_FALSE(track.HasKeys());
    EXPECT_EQ(track.GetTime(0), 200);
    EXPECT_EQ(track.GetTime(250.9), 450);
    EXPECT_EQ(track.GetTime(500), 300);
    EXPECT_EQ(track.GetTime(-100), 500);                    // a negative phase still lands inside the loop
    EXPECT_EQ(Track(2, 1, 10, 100, {}).GetTime(500), 200);  // no span
    EXPECT_EQ(Track(2, 5, 0, 100, {}).GetTime(500), 200);   // no rate
    EXPECT_EQ(Track(2, 5, -10, 100, {}).GetTime(500), 200);

    const Track huge(INT_MAX, INT_MAX, INT_MAX, INT_MAX, {});  // saturates instead of overflowing
    EXPECT_EQ(huge.start, INT_MAX);
    EXPECT_EQ(huge.span, INT_MAX);
    EXPECT_EQ(huge.rate, INT_MAX);
    EXPECT_GE(huge.GetTime(1e12), INT_MAX);
}

TEST(MobileMapEffect, TrackPairsAndSamplesTheKeysAroundTheTime) {
    const auto water = std::make_shared<const ui::Texture>(1, 1, std::vector<std::uint8_t>(4, 0));
    const auto lava = std::make_shared<const ui::Texture>(1, 1, std::vector<std::uint8_t>(4, 0));
    // Keys at 0 and 100, looping every 200 key times at 100 key times a second.
    const Track track(0, 1, 1, 100,
                      {Key{0, water, {255, 0, 0, 255}, {0, 2}}, Key{100, lava, {0, 0, 255, 127}, {1, 0}}});
    EXPECT_EQ(track.span, 200);
    EXPECT_EQ(track.rate, 100);
    EXPECT_EQ(track.FindKey(-1), 0u);
    EXPECT_EQ(track.FindKey(150), 1u);

    EXPECT_EQ(track.GetPair(500), (KeyBlend{0, 1, 0.5f}));
    EXPECT_EQ(track.GetPair(1500), (KeyBlend{1, 1, 0}));  // the last key pairs with itself
    EXPECT_EQ(track.GetPair(2500), (KeyBlend{0, 1, 0.5f}));

    EXPECT_EQ(track.SampleTexture(500), water);  // textures switch at keys, never blend
    EXPECT_EQ(track.SampleTexture(1500), lava);
    const glm::vec4 tint = track.SampleColor(500);
    EXPECT_NEAR(tint.r, 0.5f, 1e-6f);
    EXPECT_NEAR(tint.g, 0, 1e-6f);
    EXPECT_NEAR(tint.b, 0.5f, 1e-6f);
    EXPECT_NEAR(tint.a, 191 / 255.0f, 1e-6f);
    EXPECT_EQ(track.SampleVector(500, {9, 9}), glm::vec2(0.5f, 1));

    const Track empty;
    EXPECT_EQ(empty.GetPair(500), (KeyBlend{0, 0, 0}));
    EXPECT_EQ(empty.SampleTexture(500), nullptr);
    EXPECT_EQ(empty.SampleColor(500), glm::vec4(1));
    EXPECT_EQ(empty.SampleVector(500, {1, 1}), glm::vec2(1, 1));
}

}  // namespace
}  // namespace quorvel
