#include "world/MobileMapEffect.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <glm/common.hpp>

namespace quorvel {

namespace {

// Authored values far outside the key-time range saturate instead of overflowing.
std::int32_t Saturated(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

MobileMapEffect::Track::Track(std::int32_t first, std::int32_t last, std::int32_t ticks, std::int32_t step,
                              std::vector<Key> keys)
    : start(Saturated(std::int64_t{first} * step)),
      span(Saturated(std::int64_t{step} * (std::int64_t{last} - first + 1))),
      rate(Saturated(std::int64_t{ticks} * step)),
      keys(std::move(keys)) {}

std::int64_t MobileMapEffect::Track::GetTime(double elapsed) const {
    if (span <= 0 || rate <= 0) return start;
    // The loop position counts from 0 even while `elapsed` is still negative (a negative phase).
    double looped = std::fmod(std::floor(rate * elapsed / 1000), span);
    if (looped < 0) looped += span;
    return start + static_cast<std::int64_t>(looped);
}

std::size_t MobileMapEffect::Track::FindKey(std::int64_t time) const {
    return LastKeyAtOrBefore(keys, time, &Key::Time);
}

KeyBlend MobileMapEffect::Track::GetPair(double elapsed) const {
    return BlendKeys(keys, GetTime(elapsed), 0, &Key::Time);
}

std::shared_ptr<const ui::Texture> MobileMapEffect::Track::SampleTexture(double elapsed) const {
    if (!HasKeys()) return nullptr;
    return keys[FindKey(GetTime(elapsed))].Texture;
}

glm::vec4 MobileMapEffect::Track::SampleColor(double elapsed) const {
    if (!HasKeys()) return glm::vec4(1);
    const KeyBlend pair = GetPair(elapsed);
    return glm::mix(glm::vec4(keys[pair.a].Color), glm::vec4(keys[pair.b].Color), pair.fraction) / 255.0f;
}

glm::vec2 MobileMapEffect::Track::SampleVector(double elapsed, glm::vec2 none) const {
    if (!HasKeys()) return none;
    const KeyBlend pair = GetPair(elapsed);
    return glm::mix(keys[pair.a].Vector, keys[pair.b].Vector, pair.fraction);
}

}  // namespace quorvel
