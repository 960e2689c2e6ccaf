#pragma once

namespace quorvel {

// The 3D scene's drawing, plugged into the Renderer. It is called with its framebuffer bound and the viewport set
// to `width` x `height` (the window size times the render scale), already cleared; the UI is drawn over it after.
class SceneRenderer {
public:
    virtual ~SceneRenderer() = default;
    virtual void RenderScene(int width, int height) = 0;
};

}  // namespace quorvel
