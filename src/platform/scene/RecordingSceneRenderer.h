#pragma once

#include <vector>

#include "platform/render/SceneRenderer.h"
#include "platform/scene/SceneDrawList.h"

namespace quorvel::scene {

class Scene;

// A scene renderer that draws nothing and keeps, per frame, each camera's draw list in camera order: what a
// backend would have drawn, in order, with materials and property values. For tests and benchmarks.
class RecordingSceneRenderer final : public SceneRenderer {
public:
    explicit RecordingSceneRenderer(const Scene& scene) : scene_(scene) {}

    void RenderScene(int width, int height) override;

    // The lists of the last frame, one per camera that drew.
    const std::vector<SceneDrawList>& Frames() const { return lists_; }

private:
    const Scene& scene_;
    std::vector<SceneDrawList> lists_;
};

}  // namespace quorvel::scene
