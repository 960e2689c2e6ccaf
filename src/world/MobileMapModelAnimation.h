#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Component.h"
#include "world/KeyBlend.h"

namespace quorvel {

class SceneObject;

// Key-frame animation of map model nodes (windmills, flags). Its key tracks are sampled by integer key time and
// also serve the effect player and the damage numbers.
class MobileMapModelAnimation final : public Component {
public:
    // Makes models able to carry the component (type "MobileMapModelAnimation"); safe to call more than once.
    static void Register();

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

    // Tracks authored as {"times": [...], "values": [[...], ...]} in member `key` (no keys when absent), times
    // ascending; `mirrored` values are glTF positions or rotations turned into scene space. At most `maxKeys` keys.
    // Throws FormatError naming `component` and `key`.
    static VectorTrack ReadVectorTrack(const nlohmann::json& values, std::string_view component, const char* key,
                                       bool mirrored, std::size_t maxKeys = 65536);
    static RotationTrack ReadRotationTrack(const nlohmann::json& values, std::string_view component, const char* key,
                                           bool mirrored, std::size_t maxKeys = 65536);

    // The keys around `time` with the fraction between them. With a `span` above 0 the track loops: after the
    // last key it blends back toward the first while `time` < `span`; with 0 the last key's value holds.
    static KeyBlend KeyPair(std::span<const std::int32_t> times, std::int32_t time, std::int32_t span);
    // The largest index i ≥ 1 with times[i] ≤ `time`; otherwise 0.
    static std::size_t LeftKey(std::span<const std::int32_t> times, std::int32_t time);

    // One animated node, its rest values taken where no track has keys.
    struct Node {
        SceneObject* Pivot = nullptr;
        glm::vec3 RestPosition{0};
        glm::quat RestRotation{1, 0, 0, 0};
        glm::vec3 RestScale{1};
        VectorTrack Translation;
        RotationTrack Rotation;
        VectorTrack Scale;
    };

    std::int32_t duration = 0;
    std::int32_t rate = 0;
    std::int32_t phase = 0;
    std::vector<Node> nodes;

    void ApplyTime(std::int32_t time);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

private:
    void Animate();

    // Pivots by node name until the model they live in is complete.
    std::vector<std::string> pivotNames;
};

}  // namespace quorvel
