/*
 * Clears the target, draws the plugged-in scene straight into it or through a smaller framebuffer
 * stretched over it, and then draws the UI list on top. The constructor sets up the program and
 * vertex layout once, and DrawUi only refills the two buffers. The smaller framebuffer is created
 * when a reduced render scale first needs it, and is kept for later frames.
 */
#include "platform/render/Renderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/render/GlProgram.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Texture.h"

namespace quorvel {
namespace {

// Panel pixels (origin top-left, y down) to clip space: x' = x * scale.x - 1, y' = 1 + y * scale.y.
constexpr const char* VertexShader = R"(#version 300 es
uniform vec2 uScale;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x * uScale.x - 1.0, 1.0 + aPosition.y * uScale.y, 0.0, 1.0);
}
)";

// Alpha is not multiplied in here: the blend function in DrawUi expects the product of texture and
// vertex colour to be premultiplied already.
constexpr const char* FragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace

Renderer::Renderer() : program_(std::make_unique<GlProgram>(VertexShader, FragmentShader)) {
    scaleUniform_ = program_->Uniform("uScale");
    glUseProgram(program_->Id());
    // A sampler uniform is program state, so setting it once is enough. Unit 0 is the one DrawUi
    // activates before it binds textures.
    glUniform1i(program_->Uniform("uTexture"), 0);

    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // The vertex array records this index buffer binding, so binding the array in DrawUi brings it
    // back. The GL_ARRAY_BUFFER binding is not recorded, which is why DrawUi binds that buffer
    // again before uploading.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    constexpr GLsizei stride = sizeof(ui::DrawVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ui::DrawVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(ui::DrawVertex, u)));
    glEnableVertexAttribArray(2);
    // The packed colour is R, G, B, A in memory order on every little-endian target we build for.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ui::DrawVertex, color)));
    glBindVertexArray(0);
}

Renderer::~Renderer() {
    glDeleteBuffers(1, &indexBuffer_);
    glDeleteBuffers(1, &vertexBuffer_);
    glDeleteVertexArrays(1, &vertexArray_);
    // These names are still 0 if no scene was drawn at a reduced scale; GL ignores 0 in delete
    // calls.
    glDeleteRenderbuffers(1, &sceneColor_);
    glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteFramebuffers(1, &sceneFramebuffer_);
}

void Renderer::SetRenderScale(float scale) {
    // NaN would pass through the clamp, so a value that is not finite becomes 1 first. A scale of
    // 0.3 ends as 0.5.
    renderScale_ = std::clamp(std::isfinite(scale) ? scale : 1.f, 0.5f, 1.f);
}

void Renderer::RenderFrame(const RenderTarget& target, const ui::DrawList& ui, float panelScale, ui::Color clear) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // glClear obeys the scissor test, so one left enabled would clear only part of the target.
    glDisable(GL_SCISSOR_TEST);
    float alpha = std::clamp(clear.a, 0.f, 1.f);
    // The clear colour is premultiplied to match the UI blending: (1, 0.5, 0) at alpha 0.5 is
    // stored as (0.5, 0.25, 0, 0.5).
    glClearColor(clear.r * alpha, clear.g * alpha, clear.b * alpha, alpha);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (scene_ != nullptr) DrawScene(target);
    DrawUi(target, ui, panelScale);
    textures_.EndFrame();
}

void Renderer::DrawScene(const RenderTarget& target) {
    if (renderScale_ >= 1.f) {
        scene_->RenderScene(target.width, target.height);
        return;
    }
    // 1920 x 1080 at 0.5 gives 960 x 540. The lower limit of 1 keeps a tiny target from asking for
    // empty storage.
    int width = std::max(1, static_cast<int>(std::lround(target.width * renderScale_)));
    int height = std::max(1, static_cast<int>(std::lround(target.height * renderScale_)));
    if (sceneFramebuffer_ == 0) {
        glGenFramebuffers(1, &sceneFramebuffer_);
        glGenRenderbuffers(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFramebuffer_);
    // The stored size starts at 0 x 0, so the first pass always allocates and attaches; later
    // frames of the same size skip this.
    if (width != sceneWidth_ || height != sceneHeight_) {
        glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
        sceneWidth_ = width;
        sceneHeight_ = height;
    }
    glViewport(0, 0, width, height);
    // The clear colour set in RenderFrame is still in force, so both paths start from the same
    // background.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    scene_->RenderScene(width, height);

    // The blit replaces the target's colour and carries no depth across. GL_LINEAR smooths the
    // enlargement and is allowed only because no depth or stencil bit is copied.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, target.width, target.height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    // Binding GL_FRAMEBUFFER resets both the read and draw bindings, so the UI that follows goes
    // to the target at its full size.
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
}

void Renderer::DrawUi(const RenderTarget& target, const ui::DrawList& ui, float panelScale) {
    if (ui.commands.empty() || target.width <= 0 || target.height <= 0) return;
    // Scene drawing may leave other state behind, so what the UI relies on is set again. Its
    // vertices all lie at z 0 and must cover each other in command order, not by depth.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glUseProgram(program_->Id());
    // With panelScale 2 and a target 800 wide, the x scale is 0.005, so panel x 400 lands on 400 *
    // 0.005 - 1 = 1, the right edge. The negative y scale turns the downward panel axis into GL's
    // upward one.
    glUniform2f(scaleUniform_, 2.f * panelScale / target.width, -2.f * panelScale / target.height);
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(ui::DrawVertex)),
                 ui.vertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.indices.size() * sizeof(std::uint32_t)),
                 ui.indices.data(), GL_STREAM_DRAW);

    for (const ui::DrawCommand& command : ui.commands) {
        if (command.indexCount == 0 || command.indexOffset + command.indexCount > ui.indices.size()) continue;
        // Panel rectangle to framebuffer pixels, whose origin is bottom-left.
        int left = std::clamp(static_cast<int>(std::lround(command.clip.x * panelScale)), 0, target.width);
        int right = std::clamp(static_cast<int>(std::lround(command.clip.Right() * panelScale)), 0, target.width);
        int top = std::clamp(static_cast<int>(std::lround(command.clip.y * panelScale)), 0, target.height);
        int bottom = std::clamp(static_cast<int>(std::lround(command.clip.Bottom() * panelScale)), 0, target.height);
        // A clip that is empty or wholly outside the target collapses to no area after clamping.
        // Otherwise, panel y 10 to 30 at scale 2 on a 600 high target gives top 20 and bottom 60,
        // so the scissor starts at 540 and is 40 high.
        if (right <= left || bottom <= top) continue;
        glScissor(left, target.height - bottom, right - left, bottom - top);
        glBindTexture(GL_TEXTURE_2D, textures_.Get(command.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(std::size_t{command.indexOffset} * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace quorvel
