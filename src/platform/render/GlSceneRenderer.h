#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/SceneRenderer.h"
#include "platform/scene/SceneDrawList.h"

namespace quorvel {

class Device;
class GlTextureCache;

namespace scene {
class Scene;
}
namespace ui {
class Texture;
}

// Draws the engine's scene with OpenGL ES 3.0: for each running camera in order, its rectangle is cleared to its
// background colour, then its draw list goes out: opaque items with depth test and write, then the transparent
// items in list order over them. Back faces are culled unless the shader is double-sided, with the winding flipped
// for mirrored items. Adjacent sprites that share material and property values go out as one draw call on up to
// SpriteTextures textures (each quad names its own), their quads built on the CPU into one streaming buffer per
// camera. Meshes are uploaded once per id and released
// when no frame has drawn them for a while; textures come from the cache the UI renderer uses. The shading of the
// built-in shaders is described in docs/formats.md ("Scene shaders"). Needs a current GL context for its whole life.
class GlSceneRenderer final : public SceneRenderer {
public:
    // Frames after which a mesh no frame drew is released.
    static constexpr std::uint64_t MeshIdleFrames = 240;
    // Textures one draw call of sprites can use.
    static constexpr std::size_t SpriteTextures = 4;

    // `device` gives the screen size that camera rectangles are measured against.
    GlSceneRenderer(const scene::Scene& scene, const Device& device, GlTextureCache& textures);
    ~GlSceneRenderer() override;
    GlSceneRenderer(const GlSceneRenderer&) = delete;
    GlSceneRenderer& operator=(const GlSceneRenderer&) = delete;

    void RenderScene(int width, int height) override;

    // Draws one camera's list into the bound framebuffer of `width` × `height` pixels as one frame; the list's
    // pixel rectangle is in screen pixels, `pixelScale` framebuffer pixels per screen pixel.
    void Draw(const scene::SceneDrawList& list, int width, int height, glm::vec2 pixelScale);

    // Draw calls of the last frame (RenderScene over every camera, or one Draw).
    int DrawCalls() const { return drawCalls_; }
    std::size_t CachedMeshCount() const { return meshes_.size(); }

private:
    struct Program;
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;             // 0 for a mesh that cannot be drawn (nothing is uploaded)
        bool lightFromNormals = false;  // normals but no colours: a lit shader lights it
        std::uint64_t lastUsedFrame = 0;
    };
    struct SpriteVertex {
        float x, y, z;
        float u, v;
        std::uint8_t color[4];  // straight-alpha tint
        float texture;          // which of its draw call's textures
    };
    using SpriteRunTextures = std::array<const ui::Texture*, SpriteTextures>;

    void DrawCamera(const scene::SceneDrawList& list, int width, int height, glm::vec2 pixelScale);
    void BuildSpriteQuads(const scene::SceneDrawList& list);
    void DrawItems(const scene::SceneDrawList& list, const std::vector<scene::SceneDrawItem>& items, std::size_t& quad);
    void DrawMesh(const scene::SceneDrawList& list, const scene::SceneDrawItem& item);
    void DrawSprites(const scene::SceneDrawList& list, const scene::SceneDrawItem& first,
                     const SpriteRunTextures& textures, std::size_t quad, std::size_t count);
    Program& Use(const scene::SceneDrawList& list, const scene::SceneDrawItem& item);
    const GpuMesh* MeshFor(const scene::Mesh& mesh);
    void EnsureQuadIndices(std::size_t quads);
    void EndFrame();
    static void Delete(const GpuMesh& mesh);
    void RestoreState(int width, int height);

    const scene::Scene& scene_;
    const Device& device_;
    GlTextureCache& textures_;

    std::unordered_map<unsigned, std::unique_ptr<Program>> programs_;  // by variant bits
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;                // by Mesh::Id()
    std::vector<scene::SceneDrawList> lists_;                          // one per camera, reused
    std::vector<SpriteVertex> spriteVertices_;                         // reused every camera

    unsigned spriteArray_ = 0;
    unsigned spriteBuffer_ = 0;
    unsigned quadIndexBuffer_ = 0;
    std::size_t quadIndexCapacity_ = 0;  // quads the index buffer covers
    unsigned repeatSampler_ = 0;
    unsigned clampSampler_ = 0;

    std::uint64_t frame_ = 0;
    std::uint64_t camera_ = 0;  // counts cameras drawn, so globals go to each program once per camera
    int drawCalls_ = 0;
};

}  // namespace quorvel
