#pragma once

#include <cstdint>
#include <unordered_map>

namespace quorvel {

namespace ui {
class Texture;
}

// GL textures of ui::Textures, shared by the UI and the scene renderer so that each texture is uploaded once per
// id and revision whoever draws it. A texture is uploaded on first use and again when its revision moves, and
// released when no frame has used it for a while. Needs a current GL context for its whole life.
class GlTextureCache {
public:
    // Frames after which a texture no frame referred to is released.
    static constexpr std::uint64_t IdleFrames = 240;

    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture of `texture` (uploaded as needed), or the 1 × 1 white texture for null or for a texture
    // without a full set of pixels. An upload changes the GL_TEXTURE_2D binding of the active unit.
    unsigned Get(const ui::Texture* texture);
    unsigned White() const { return white_; }

    // Ends a frame: textures idle for more than IdleFrames are released.
    void EndFrame();
    std::size_t Count() const { return textures_.size(); }

private:
    struct Cached {
        unsigned id = 0;
        std::uint64_t revision = 0;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsedFrame = 0;
    };

    std::unordered_map<std::uint64_t, Cached> textures_;
    unsigned white_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace quorvel
