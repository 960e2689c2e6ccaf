/*
 * Computes a sprite's quad from its pixel rectangle, and makes sprites that cover a whole texture.
 */
#include "platform/scene/Sprite.h"

namespace quorvel::scene {

Bounds Sprite::LocalBounds() const {
    if (pixelsPerUnit <= 0) return {};
    const glm::vec2 size = glm::vec2(rect.z, rect.w) / pixelsPerUnit;
    // A 200 by 100 pixel rectangle at 100 pixels per unit is 2 by 1; a centred pivot places it
    // from (-1, -0.5) to (1, 0.5).
    const glm::vec2 min = -pivot * size;
    return Bounds::FromMinMax(glm::vec3(min, 0), glm::vec3(min + size, 0));
}

std::shared_ptr<const Sprite> Sprite::FromTexture(std::shared_ptr<const ui::Texture> texture, float pixelsPerUnit,
                                                  glm::vec2 pivot) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    // The size must be read before the next line moves the texture away.
    sprite->rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->texture = std::move(texture);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}

}  // namespace quorvel::scene
