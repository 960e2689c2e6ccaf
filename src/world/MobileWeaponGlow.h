#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "world/MobileEquipmentGrade.h"

namespace quorvel {

namespace scene {
class Material;
class SpriteRenderer;
}  // namespace scene

// The outline halos of an upgraded weapon: tinted copies of the weapon layers that circle or pulse around them,
// the first halo behind the layer and the second in front. One per actor visual; drawn every frame.
class MobileWeaponGlow {
public:
    // `actorIdentity` spreads the actors' pulses so that they do not beat in step.
    explicit MobileWeaponGlow(std::uint32_t actorIdentity);

    // `weapon` and `weaponPart` are the actor's layer renderers of slots 6 and 7 this frame (either may be null);
    // `time` is the unscaled frame clock. The empty grade hides every copy.
    void Draw(const scene::SpriteRenderer* weapon, const scene::SpriteRenderer* weaponPart, MobileEquipmentGrade grade,
              double time);

    // Up to four offsets (in sprite pixels) of the copies at time `t`, their count as the result; `scale` may change
    // (the progressive swell).
    static int OutlineOffsets(MobileWeaponHaloStyle style, double t, std::array<glm::vec2, 4>& offsets, float& scale);

    // The copies of a row, created on demand (row 0 first halo on the weapon, 1 second halo on it, 2 and 3 the
    // same on the weapon part).
    const std::array<scene::SpriteRenderer*, 4>& Row(int row) const { return outlines[static_cast<std::size_t>(row)]; }

private:
    void DrawLayer(int row, const scene::SpriteRenderer* source, const MobileWeaponHalo& halo, double t, int order);

    std::array<std::array<scene::SpriteRenderer*, 4>, 4> outlines{};
    float phaseOffset;
};

}  // namespace quorvel
