#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/render/RenderTarget.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Geometry.h"

namespace quorvel {

class GlProgram;
class SceneRenderer;

// Draws a frame with OpenGL ES 3.0: the scene (when one is plugged in, at the render scale) and then the UI draw
// list on top. The UI goes out in one vertex and one index upload per frame and one draw call per command, clipped
// by scissor, blended as premultiplied alpha. Textures are uploaded on first use, again when their revision moves,
// and released when no frame has used them for a while. Needs a current GL context for its whole life.
class Renderer {
public:
    // Frames after which a texture no draw list referred to is released.
    static constexpr std::uint64_t TextureIdleFrames = 240;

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

    std::size_t CachedTextureCount() const { return textures_.size(); }

private:
    struct CachedTexture {
        unsigned id = 0;
        std::uint64_t revision = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsedFrame = 0;
    };

    void DrawScene(const RenderTarget& target);
    void DrawUi(const RenderTarget& target, const ui::DrawList& ui, float panelScale);
    unsigned TextureFor(const ui::Texture* texture);
    void ReleaseIdleTextures();

    std::unique_ptr<GlProgram> program_;
    int scaleUniform_ = -1;
    unsigned vertexArray_ = 0;
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    unsigned whiteTexture_ = 0;
    std::unordered_map<std::uint64_t, CachedTexture> textures_;
    std::uint64_t frame_ = 0;

    SceneRenderer* scene_ = nullptr;
    float renderScale_ = 1;
    unsigned sceneFramebuffer_ = 0;
    unsigned sceneColor_ = 0;
    unsigned sceneDepth_ = 0;
    int sceneWidth_ = 0;
    int sceneHeight_ = 0;
};

}  // namespace quorvel
