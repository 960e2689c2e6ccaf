#pragma once

#include <memory>
#include <vector>

#include "platform/scene/ShaderProperties.h"

namespace quorvel {
class SceneObject;
}

namespace quorvel::scene {

class Camera;
class PhysicsScene;
class SceneRenderable;
class SortingGroup;

// The engine's 3D scene state that is not in the node tree: the running cameras and renderers (kept here as they
// start and stop running, so the draw pass never walks the whole tree), the global shader values every material
// sees, and the collision world for ray casts. One per Engine; main thread only.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Values every shader reads after its material's and the renderer's block ("_QuorvelWeatherFogColor", ...).
    ShaderProperties& Globals() { return globals_; }
    const ShaderProperties& Globals() const { return globals_; }

    PhysicsScene& Physics() { return *physics_; }

    // Running cameras in ascending Depth (ties in the order they started).
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    // Running renderers in the order they started.
    const std::vector<SceneRenderable*>& Renderables() const { return renderables_; }

    // Running sorting groups, ordered by their node for lookups (groups of one node in the order they started).
    const std::vector<SortingGroup*>& SortingGroups() const { return sortingGroups_; }
    // The place in SortingGroups() of the first running group on `node`, or -1 when it has none.
    int FindSortingGroup(const SceneObject& node) const;

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    void AddRenderable(SceneRenderable& renderable);
    void RemoveRenderable(SceneRenderable& renderable);
    void AddSortingGroup(SortingGroup& group);
    void RemoveSortingGroup(SortingGroup& group);

private:
    ShaderProperties globals_;
    std::unique_ptr<PhysicsScene> physics_;
    std::vector<Camera*> cameras_;
    std::vector<SceneRenderable*> renderables_;
    std::vector<SortingGroup*> sortingGroups_;
};

}  // namespace quorvel::scene
