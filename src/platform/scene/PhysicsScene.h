#pragma once

#include <cstdint>
#include <memory>

#include <glm/vec3.hpp>

namespace quorvel {
class SceneObject;
}

namespace quorvel::scene {

class MeshCollider;

struct RaycastHit {
    glm::vec3 point{0};
    float distance = 0;
    SceneObject* node = nullptr;
};

// The collision world of one scene (Bullet's, collision only): static triangle-mesh colliders, each filtered by its
// node's layer. Casts see the colliders as of the last SyncTransforms: the engine syncs once per frame before the
// per-frame steps, and code that has just placed or moved colliders syncs itself to cast against them at once.
class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // The nearest hit along `direction` (normalised here) within `maxDistance` against colliders whose layer bit
    // is in `layerMask`; false when nothing is hit.
    bool RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t layerMask,
                 RaycastHit& hit) const;
    // Brings every collider's world placement, layer and activity up to date.
    void SyncTransforms();

    // Colliders register themselves as they start and stop running.
    void Add(MeshCollider& collider);
    void Remove(MeshCollider& collider);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace quorvel::scene
