#pragma once

#include <memory>

#include <glm/vec4.hpp>

#include "platform/scene/SceneRenderable.h"
#include "platform/scene/Sprite.h"

namespace quorvel::scene {

// Draws a sprite as a quad in its node's XY plane, tinted (linear RGBA, alpha included), optionally mirrored, with
// the ActorSprite shader unless a material is given. Sprites that share texture, material and property block are
// drawn in one batch when nothing sorts between them.
class SpriteRenderer final : public SceneRenderable {
public:
    const std::shared_ptr<const Sprite>& GetSprite() const { return sprite_; }
    // Null draws nothing (the renderer stays registered, ready for its next frame's sprite).
    void SetSprite(std::shared_ptr<const Sprite> sprite) { sprite_ = std::move(sprite); }

    const glm::vec4& Color() const { return color_; }
    void SetColor(const glm::vec4& color) { color_ = color; }
    bool FlipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    // The sprite's box in node space (the flips mirror it about the pivot); empty without a sprite.
    Bounds LocalBounds() const override;
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SpriteRenderer>(*this); }

private:
    std::shared_ptr<const Sprite> sprite_;
    glm::vec4 color_{1, 1, 1, 1};
    bool flipX_ = false;
    bool flipY_ = false;
};

}  // namespace quorvel::scene
