#include "platform/scene/RecordingSceneRenderer.h"

#include "platform/scene/Scene.h"
#include "platform/scene/ScenePass.h"

namespace quorvel::scene {

void RecordingSceneRenderer::RenderScene(int, int) {
    const auto& cameras = scene_.Cameras();
    // Lists are rebuilt in place, so a steady scene records without allocating.
    lists_.resize(cameras.size());
    for (std::size_t i = 0; i < cameras.size(); ++i) BuildSceneDrawList(scene_, *cameras[i], lists_[i]);
}

}  // namespace quorvel::scene
