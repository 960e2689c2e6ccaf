#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/Texture.h"

namespace quorvel {

struct PngImage {
    // No texture we draw is larger on a side; a larger header is a corrupt or hostile file.
    static constexpr unsigned MaxSide = 8192;

    // Decodes PNG bytes into a texture with premultiplied alpha; null when the bytes are not a readable image.
    // The chunks are checked before the decoder sees them: each must lie within the bytes, the first must be the
    // header, and the image must be at most MaxSide on each side, so that no file makes the decoder reserve
    // more than its size allows.
    static std::shared_ptr<ui::Texture> Decode(std::string_view bytes);
};

}  // namespace quorvel
