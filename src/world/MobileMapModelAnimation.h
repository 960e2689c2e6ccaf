#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "world/KeyBlend.h"

namespace quorvel {

// Key-frame animation of map model nodes (windmills, flags). Its key tracks are sampled by integer key time and
// also serve the effect player and the damage numbers.
class MobileMapModelAnimation {
public:
    // Key times ascending, one value per key.
    struct VectorTrack {
        std::vector<std::int32_t> Times;
        std::vector<glm::vec3> Values;

        // `rest` without keys; otherwise the two surrounding values mixed linearly (`span` as in KeyPair).
        glm::vec3 Sample(std::int32_t time, const glm::vec3& rest, std::int32_t span) const;
    };
    struct RotationTrack {
        std::vector<std::int32_t> Times;
        std::vector<glm::quat> Values;

        // `rest` without keys; otherwise the spherical interpolation between the two surrounding rotations.
        glm::quat Sample(std::int32_t time, const glm::quat& rest, std::int32_t span) const;
    };

    // The keys around `time` with the fraction between them. With a `span` above 0 the track loops: after the
    // last key it blends back toward the first while `time` < `span`; with 0 the last key's value holds.
    static KeyBlend KeyPair(std::span<const std::int32_t> times, std::int32_t time, std::int32_t span);
    // The largest index i ≥ 1 with times[i] ≤ `time`; otherwise 0.
    static std::size_t LeftKey(std::span<const std::int32_t> times, std::int32_t time);
};

}  // namespace quorvel
