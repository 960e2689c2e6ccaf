#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/Component.h"
#include "platform/scene/ShaderProperties.h"
#include "platform/ui/Texture.h"
#include "world/KeyBlend.h"

namespace quorvel {

namespace scene {
class MeshRenderer;
}

// Animates the texture, tint and texture coordinates of the meshes under a map model node (water, lava,
// flickering signs) along key tracks played on the real-time clock.
class MobileMapEffect final : public Component {
public:
    // Makes models able to carry the component (type "MobileMapEffect"); safe to call more than once.
    static void Register();

    struct Key {
        std::int32_t Time = 0;
        std::shared_ptr<const ui::Texture> Texture;
        glm::u8vec4 Color{255};  // red, green, blue, alpha
        glm::vec2 Vector{0};
    };

    // Keys by ascending key time, played from `start` and looping every `span` key times at `rate` key times per
    // second (no looping when either is 0 or less).
    struct Track {
        std::int32_t start = 0;
        std::int32_t span = 0;
        std::int32_t rate = 0;
        std::vector<Key> keys;

        Track() = default;
        // Keys `first` … `last`, each `step` key times long, played at `ticks` keys per second.
        Track(std::int32_t first, std::int32_t last, std::int32_t ticks, std::int32_t step, std::vector<Key> keys);

        bool HasKeys() const { return !keys.empty(); }
        // The key time at `elapsed` milliseconds.
        std::int64_t GetTime(double elapsed) const;
        // The largest index i ≥ 1 whose key time is at or before `time`; otherwise 0.
        std::size_t FindKey(std::int64_t time) const;
        // The key found at `elapsed` and its successor with the fraction between them; the last key pairs with
        // itself. (0, 0, 0) without keys.
        KeyBlend GetPair(double elapsed) const;

        // The found key's texture; none without keys.
        std::shared_ptr<const ui::Texture> SampleTexture(double elapsed) const;
        // The surrounding colours mixed, in 0 … 1; white without keys.
        glm::vec4 SampleColor(double elapsed) const;
        // The surrounding vectors mixed; `none` without keys.
        glm::vec2 SampleVector(double elapsed, glm::vec2 none) const;
    };

    std::int32_t phase = 0;
    std::optional<Track> textureTrack;
    std::optional<Track> colorTrack;
    std::optional<Track> translationTrack;
    std::optional<Track> scaleTrack;

    // Texture, tint and texture scale/offset at `elapsed` milliseconds; pushes them to the renderers only when
    // they differ from what was applied last.
    void Apply(double elapsed);
    std::size_t RendererCount() const { return renderers.size(); }

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::vector<scene::MeshRenderer*> renderers;
    scene::MaterialPropertyBlock properties;
    std::shared_ptr<const ui::Texture> previousTexture;
    glm::vec4 previousTint{0};
    glm::vec4 previousUV{0};
    bool applied = false;
};

}  // namespace quorvel
