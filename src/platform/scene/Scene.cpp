#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/Camera.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/SceneRenderable.h"

namespace quorvel::scene {

Scene::Scene() : physics_(std::make_unique<PhysicsScene>()) {}
Scene::~Scene() = default;

void Scene::AddCamera(Camera& camera) {
    // Stable by depth: a camera goes after every running one of the same or lower depth.
    auto at = std::upper_bound(cameras_.begin(), cameras_.end(), camera.Depth(),
                               [](float depth, const Camera* other) { return depth < other->Depth(); });
    cameras_.insert(at, &camera);
}

void Scene::RemoveCamera(Camera& camera) { std::erase(cameras_, &camera); }

void Scene::AddRenderable(SceneRenderable& renderable) { renderables_.push_back(&renderable); }

void Scene::RemoveRenderable(SceneRenderable& renderable) { std::erase(renderables_, &renderable); }

}  // namespace quorvel::scene
