#include "world/MobileMapModelAnimation.h"

#include <algorithm>

#include <glm/common.hpp>

namespace quorvel {

namespace {

// A key is a time with its value; a track whose lists differ in length has only the keys both give.
template <class Value>
Value SampleTrack(const std::vector<std::int32_t>& times, const std::vector<Value>& values, std::int32_t time,
                  const Value& rest, std::int32_t span, auto mix) {
    const std::size_t count = std::min(times.size(), values.size());
    if (count == 0) return rest;
    const KeyBlend keys = MobileMapModelAnimation::KeyPair(std::span(times).first(count), time, span);
    return mix(values[keys.a], values[keys.b], keys.fraction);
}

}  // namespace

KeyBlend MobileMapModelAnimation::KeyPair(std::span<const std::int32_t> times, std::int32_t time,
                                          std::int32_t span) {
    return BlendKeys(times, time, span);
}

std::size_t MobileMapModelAnimation::LeftKey(std::span<const std::int32_t> times, std::int32_t time) {
    return LastKeyAtOrBefore(times, time);
}

glm::vec3 MobileMapModelAnimation::VectorTrack::Sample(std::int32_t time, const glm::vec3& rest,
                                                       std::int32_t span) const {
    return SampleTrack(Times, Values, time, rest, span,
                       [](const glm::vec3& a, const glm::vec3& b, float t) { return glm::mix(a, b, t); });
}

glm::quat MobileMapModelAnimation::RotationTrack::Sample(std::int32_t time, const glm::quat& rest,
                                                         std::int32_t span) const {
    return SampleTrack(Times, Values, time, rest, span,
                       [](const glm::quat& a, const glm::quat& b, float t) { return glm::slerp(a, b, t); });
}

}  // namespace quorvel
