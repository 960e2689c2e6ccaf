#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/scene/Mesh.h"

namespace quorvel::scene {

// A static triangle-mesh collider at its node, in the scene's collision world while running. The shape is built
// once per mesh; moving the node takes effect at the next PhysicsScene::SyncTransforms.
class MeshCollider final : public Component {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::shared_ptr<const Mesh> mesh) : mesh_(std::move(mesh)) {}

    const std::shared_ptr<const Mesh>& GetMesh() const { return mesh_; }
    // Changing the mesh of a running collider takes effect at the next sync.
    void SetMesh(std::shared_ptr<const Mesh> mesh);

    // A copy shares the mesh and carries the enabled flag; Bullet's objects are the original's alone.
    MeshCollider(const MeshCollider& other) : Component(other), mesh_(other.mesh_) {}

    std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshCollider>(*this); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsScene;
    std::shared_ptr<const Mesh> mesh_;
    // Bullet's objects for this collider, owned by the physics scene while registered.
    void* body_ = nullptr;
    bool meshChanged_ = false;
};

}  // namespace quorvel::scene
