#include "platform/scene/SpriteRenderer.h"

namespace quorvel::scene {

Bounds SpriteRenderer::LocalBounds() const {
    if (!sprite_) return {};
    Bounds bounds = sprite_->LocalBounds();
    // Flipping mirrors the quad about the pivot (the node's origin).
    if (flipX_) bounds.center.x = -bounds.center.x;
    if (flipY_) bounds.center.y = -bounds.center.y;
    return bounds;
}

}  // namespace quorvel::scene
