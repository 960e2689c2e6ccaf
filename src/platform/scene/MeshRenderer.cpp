/*
 * Gives the mesh's own box, or a default one without.
 */
#include "platform/scene/MeshRenderer.h"

namespace quorvel::scene {

Bounds MeshRenderer::LocalBounds() const { return mesh_ ? mesh_->LocalBounds() : Bounds{}; }

}  // namespace quorvel::scene
