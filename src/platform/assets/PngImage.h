#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/Texture.h"

namespace quorvel {

struct PngImage {
    // Decodes PNG bytes into a texture with premultiplied alpha; null when the bytes are not a readable image.
    static std::shared_ptr<ui::Texture> Decode(std::string_view bytes);
};

}  // namespace quorvel
