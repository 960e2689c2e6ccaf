/*
 * Keeps non-owning pointers to the running cameras, renderables and sorting groups for the draw
 * pass to read. Cameras are inserted by depth and groups by node address, which lets
 * FindSortingGroup use a binary search, while renderables are simply appended. Removing something
 * that was never added does nothing, but adding does not check for duplicates.
 */
#include "platform/scene/Scene.h"

#include <algorithm>
#include <functional>

#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/SceneRenderable.h"
#include "platform/scene/SortingGroup.h"

namespace quorvel::scene {

namespace {

// Total order of node addresses (std::less is defined for unrelated pointers, < is not).
bool NodeBefore(const SceneObject* a, const SceneObject* b) { return std::less<const SceneObject*>()(a, b); }

}  // namespace

Scene::Scene() : physics_(std::make_unique<PhysicsScene>()) {}
// Defined here because unique_ptr needs the complete PhysicsScene to delete it, and the header
// only forward-declares it.
Scene::~Scene() = default;

void Scene::AddCamera(Camera& camera) {
    // Stable by depth: a camera goes after every running one of the same or lower depth.
    auto at = std::upper_bound(cameras_.begin(), cameras_.end(), camera.Depth(),
                               [](float depth, const Camera* other) { return depth < other->Depth(); });
    // With depths 0, 1, 1, 2, a new 1 goes in at index 3. Depth is read only at insertion.
    cameras_.insert(at, &camera);
}

void Scene::RemoveCamera(Camera& camera) { std::erase(cameras_, &camera); }

void Scene::AddRenderable(SceneRenderable& renderable) { renderables_.push_back(&renderable); }

void Scene::RemoveRenderable(SceneRenderable& renderable) { std::erase(renderables_, &renderable); }

void Scene::AddSortingGroup(SortingGroup& group) {
    auto at = std::upper_bound(sortingGroups_.begin(), sortingGroups_.end(), &group.Object(),
                               [](const SceneObject* node, const SortingGroup* other) {
                                   return NodeBefore(node, &other->Object());
                               });
    sortingGroups_.insert(at, &group);
}

void Scene::RemoveSortingGroup(SortingGroup& group) { std::erase(sortingGroups_, &group); }

int Scene::FindSortingGroup(const SceneObject& node) const {
    auto at = std::lower_bound(sortingGroups_.begin(), sortingGroups_.end(), &node,
                               [](const SortingGroup* group, const SceneObject* target) {
                                   return NodeBefore(&group->Object(), target);
                               });
    // The search stops at the first group not before the node, which may be the end or another
    // node's group.
    if (at == sortingGroups_.end() || &(*at)->Object() != &node) return -1;
    return static_cast<int>(at - sortingGroups_.begin());
}

}  // namespace quorvel::scene
