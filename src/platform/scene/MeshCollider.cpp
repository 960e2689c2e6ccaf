/*
 * Keeps a collider's mesh and registers the component with the scene's physics while it is
 * enabled.
 */
#include "platform/scene/MeshCollider.h"

#include "platform/engine/Engine.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/Scene.h"

namespace quorvel::scene {

void MeshCollider::SetMesh(std::shared_ptr<const Mesh> mesh) {
    mesh_ = std::move(mesh);
    // Set even when the same mesh comes again.
    meshChanged_ = true;
}

void MeshCollider::OnEnable() { GetEngine().GetScene().Physics().Add(*this); }

void MeshCollider::OnDisable() { GetEngine().GetScene().Physics().Remove(*this); }

}  // namespace quorvel::scene
