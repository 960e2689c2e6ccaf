#include "platform/core/Random.h"

namespace quorvel {

float Random::Range(float min, float max) {
    if (!(max > min)) return min;
    return min + Value() * (max - min);
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::int64_t>(maxExclusive) - minInclusive;
    auto offset = static_cast<std::int64_t>(Value() * static_cast<double>(span));
    if (offset >= span) offset = span - 1;  // a float draw just below 1 can round up to the span
    return static_cast<std::int32_t>(minInclusive + offset);
}

float SeededRandom::Value() {
    // 24 random bits fill a float's mantissa exactly, so the draw is uniform and strictly below 1.
    return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace quorvel
