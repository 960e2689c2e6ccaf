#include "platform/scene/PhysicsScene.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <glm/geometric.hpp>

#include "platform/engine/SceneObject.h"
#include "platform/scene/MeshCollider.h"

namespace quorvel::scene {

namespace {

// A mesh's triangles baked at one world matrix, with Bullet's tree over them: the costly part of a sync. Shared by
// every collider of that mesh standing there, as a map entered again stands where it stood.
struct Baked {
    btTriangleMesh triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
};

// One collider's Bullet objects. The world matrix is baked into the triangles, so mirrored and scaled nodes
// collide exactly as they are drawn; a moved node is rebaked at the next sync.
struct Body {
    std::shared_ptr<Baked> baked;
    btCollisionObject object;
    glm::mat4 bakedWorld{0};
    int layer = -1;
    bool inWorld = false;
};

// Baked meshes by mesh and matrix, kept while their mesh lives (the model caches hold meshes for as long as they
// may be instantiated again), the latest few: colliders that move are baked at every new place.
constexpr std::size_t MaxBaked = 32;
struct BakedEntry {
    std::weak_ptr<const Mesh> mesh;
    glm::mat4 world;
    std::shared_ptr<Baked> baked;
};

}  // namespace

struct PhysicsScene::Impl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &configuration};
    std::vector<MeshCollider*> colliders;
    std::vector<BakedEntry> baked;

    static Body* BodyOf(const MeshCollider& collider) { return static_cast<Body*>(collider.body_); }

    void Detach(MeshCollider& collider) {
        if (Body* body = BodyOf(collider)) {
            if (body->inWorld) world.removeCollisionObject(&body->object);
            delete body;
            collider.body_ = nullptr;
        }
    }

    // The mesh baked at that matrix, none when it has no triangle.
    std::shared_ptr<Baked> Bake(const std::shared_ptr<const Mesh>& mesh, const glm::mat4& worldMatrix) {
        std::erase_if(baked, [](const BakedEntry& entry) { return entry.mesh.expired(); });
        for (const BakedEntry& entry : baked) {
            if (entry.mesh.lock() == mesh && entry.world == worldMatrix) return entry.baked;
        }
        auto made = std::make_shared<Baked>();
        const auto& positions = mesh->positions;
        auto at = [&](std::uint32_t index) {
            const glm::vec3 p = glm::vec3(worldMatrix * glm::vec4(positions[index], 1));
            return btVector3(p.x, p.y, p.z);
        };
        for (std::size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const std::uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
            if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
            made->triangles.addTriangle(at(a), at(b), at(c), false);
        }
        if (made->triangles.getNumTriangles() == 0) return nullptr;
        made->shape = std::make_unique<btBvhTriangleMeshShape>(&made->triangles, true);
        if (baked.size() >= MaxBaked) baked.erase(baked.begin());
        baked.push_back({mesh, worldMatrix, made});
        return made;
    }

    void Sync(MeshCollider& collider) {
        const SceneObject& node = collider.Object();
        const glm::mat4& worldMatrix = node.GetTransform().WorldMatrix();
        const int layer = std::clamp(node.Layer(), 0, 31);
        Body* body = BodyOf(collider);
        const bool rebuild = !body || collider.meshChanged_ || body->bakedWorld != worldMatrix;
        if (rebuild) {
            Detach(collider);
            collider.meshChanged_ = false;
            const Mesh* mesh = collider.mesh_.get();
            if (!mesh || mesh->indices.size() < 3) return;
            std::shared_ptr<Baked> baked = Bake(collider.mesh_, worldMatrix);
            if (!baked) return;
            body = new Body;
            collider.body_ = body;
            body->bakedWorld = worldMatrix;
            body->baked = std::move(baked);
            body->object.setCollisionShape(body->baked->shape.get());
            body->object.setUserPointer(&collider);
        }
        if (!body->inWorld || body->layer != layer) {
            if (body->inWorld) world.removeCollisionObject(&body->object);
            world.addCollisionObject(&body->object, static_cast<int>(1u << layer), -1);
            body->inWorld = true;
            body->layer = layer;
        }
    }
};

PhysicsScene::PhysicsScene() : impl_(std::make_unique<Impl>()) {}

PhysicsScene::~PhysicsScene() {
    for (MeshCollider* collider : impl_->colliders) impl_->Detach(*collider);
}

void PhysicsScene::Add(MeshCollider& collider) {
    if (std::find(impl_->colliders.begin(), impl_->colliders.end(), &collider) == impl_->colliders.end()) {
        impl_->colliders.push_back(&collider);
    }
}

void PhysicsScene::Remove(MeshCollider& collider) {
    impl_->Detach(collider);
    std::erase(impl_->colliders, &collider);
}

void PhysicsScene::SyncTransforms() {
    for (MeshCollider* collider : impl_->colliders) impl_->Sync(*collider);
    impl_->world.updateAabbs();
}

bool PhysicsScene::RayCast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           std::uint32_t layerMask, RaycastHit& hit) const {
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance > 0)) return false;
    const glm::vec3 end = origin + direction / length * maxDistance;
    const btVector3 from(origin.x, origin.y, origin.z);
    const btVector3 to(end.x, end.y, end.z);
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    result.m_collisionFilterGroup = -1;
    result.m_collisionFilterMask = static_cast<int>(layerMask);
    impl_->world.rayTest(from, to, result);
    if (!result.hasHit() || !result.m_collisionObject) return false;
    const btVector3& point = result.m_hitPointWorld;
    hit.point = {point.x(), point.y(), point.z()};
    hit.distance = result.m_closestHitFraction * maxDistance;
    auto* collider = static_cast<MeshCollider*>(result.m_collisionObject->getUserPointer());
    hit.node = collider ? &collider->Object() : nullptr;
    return true;
}

}  // namespace quorvel::scene
