#pragma once

#include "platform/scene/SceneDrawList.h"

namespace quorvel::scene {

class Camera;
class Scene;

// Builds a camera's draw list from the scene: culls running renderers by the camera's layer mask and frustum,
// skips sprites without a sprite and meshes without a mesh, resolves materials and sorting groups, and sorts.
// `list` is cleared and refilled, reusing its storage, so a frame allocates nothing once warmed up.
void BuildSceneDrawList(const Scene& scene, const Camera& camera, SceneDrawList& list);

}  // namespace quorvel::scene
