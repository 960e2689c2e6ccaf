#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/GlTextureCache.h"
#include "platform/render/RenderTarget.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Geometry.h"

namespace quorvel {

class GlProgram;
class SceneRenderer;

// Draws a frame with OpenGL ES 3.0: the scene (when one is plugged in, at the render scale) and then the UI draw
// list on top. The UI goes out in one vertex and one index upload per frame and one draw call per command, clipped
// by scissor, blended as premultiplied alpha. Textures come from one cache that the scene renderer shares. Needs a
// current GL context for its whole life.
class Renderer {
public:
    // Frames after which a texture no frame referred to is released.
    static constexpr std::uint64_t TextureIdleFrames = GlTextureCache::IdleFrames;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Not owned; nullptr removes it.
    void SetSceneRenderer(SceneRenderer* scene) { scene_ = scene; }
    // Share of the target's resolution the scene is rendered at, clamped to 0.5..1; the UI always gets full size.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }

    // Clears `target` to `clear`, draws the scene, then `ui`. `panelScale` is framebuffer pixels per panel pixel.
    void RenderFrame(const RenderTarget& target, const ui::DrawList& ui, float panelScale, ui::Color clear);

    // The textures of both the UI and the scene.
    GlTextureCache& Textures() { return textures_; }
    std::size_t CachedTextureCount() const { return textures_.Count(); }

private:
    void DrawScene(const RenderTarget& target);
    void DrawUi(const RenderTarget& target, const ui::DrawList& ui, float panelScale);

    std::unique_ptr<GlProgram> program_;
    int scaleUniform_ = -1;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    GlTextureCache textures_;

    SceneRenderer* scene_ = nullptr;
    float renderScale_ = 1;
    unsigned sceneFramebuffer_ = 0;
    unsigned sceneColor_ = 0;
    unsigned sceneDepth_ = 0;
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;
};

}  // namespace quorvel
