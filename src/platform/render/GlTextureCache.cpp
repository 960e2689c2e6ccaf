/*
 * Keeps one GL texture per texture id. Get stamps the entry with the current frame number and
 * uploads pixels only when the entry is new or its revision differs. EndFrame measures idleness
 * against the same counter before advancing it, so it belongs after the frame's last Get.
 */
#include "platform/render/GlTextureCache.h"

#include <GLES3/gl3.h>

#include "platform/ui/Texture.h"

namespace quorvel {
namespace {

// Leaves the texture bound, which the callers rely on for the upload that follows. The linear
// minifying filter matters because GL's default expects mipmaps and only level 0 is ever filled.
void SetSampling(GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

GlTextureCache::GlTextureCache() {
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    SetSampling(white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
}

GlTextureCache::~GlTextureCache() {
    for (auto& [key, cached] : textures_) glDeleteTextures(1, &cached.id);
    glDeleteTextures(1, &white_);
}

unsigned GlTextureCache::Get(const ui::Texture* texture) {
    // A texture without a full set of pixels draws as white rather than reading past its buffer.
    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0 ||
        texture->Pixels().size() < std::size_t(texture->Width()) * std::size_t(texture->Height()) * 4) {
        return white_;
    }
    // A new entry starts at revision 0, which could equal the texture's own revision, so the early
    // return also tests that the entry is not new.
    auto [it, added] = textures_.try_emplace(texture->Id());
    Cached& cached = it->second;
    cached.lastUsedFrame = frame_;
    if (!added && cached.revision == texture->Revision()) return cached.id;

    if (added) {
        glGenTextures(1, &cached.id);
        SetSampling(cached.id);
    } else {
        glBindTexture(GL_TEXTURE_2D, cached.id);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Storage is allocated again only when the size changes: 64 × 64 becoming 64 × 32 takes this
    // branch, while new pixels at 64 × 64 overwrite the existing storage.
    if (added || cached.width != texture->Width() || cached.height != texture->Height()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->Width(), texture->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->Pixels().data());
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->Width(), texture->Height(), GL_RGBA, GL_UNSIGNED_BYTE,
                        texture->Pixels().data());
    }
    cached.revision = texture->Revision();
    cached.width = texture->Width();
    cached.height = texture->Height();
    return cached.id;
}

void GlTextureCache::EndFrame() {
    std::erase_if(textures_, [this](auto& entry) {
        // With IdleFrames at 240, a texture last used in frame 10 survives the end of frame 250
        // and is deleted at the end of frame 251.
        if (frame_ - entry.second.lastUsedFrame <= IdleFrames) return false;
        glDeleteTextures(1, &entry.second.id);
        return true;
    });
    ++frame_;
}

}  // namespace quorvel
