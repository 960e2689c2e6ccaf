#pragma once

#include <memory>

#include <glm/vec2.hpp>

#include "platform/scene/SceneMath.h"
#include "platform/ui/Texture.h"

namespace quorvel::scene {

// A rectangle of a texture drawn as a quad in its node's XY plane.
struct Sprite {
    std::shared_ptr<const ui::Texture> texture;
    // Pixel rectangle inside the texture, origin at the image's bottom-left (x, y, width, height).
    glm::vec4 rect{0};
    // The point of the rectangle at the node's origin, 0..1 from its bottom-left.
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;

    // The quad's box in node space (z extent 0).
    Bounds LocalBounds() const;
    // The whole texture with a centred pivot.
    static std::shared_ptr<const Sprite> FromTexture(std::shared_ptr<const ui::Texture> texture, float pixelsPerUnit,
                                                     glm::vec2 pivot = {0.5f, 0.5f});
};

}  // namespace quorvel::scene
