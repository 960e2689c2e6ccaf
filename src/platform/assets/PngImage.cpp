#include "platform/assets/PngImage.h"

#include <stb_image.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace quorvel {

std::shared_ptr<ui::Texture> PngImage::Decode(std::string_view bytes) {
    // Only PNG: the decoder would take other formats too, which no resource of ours is.
    constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.starts_with(Signature) || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return nullptr;
    }
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> decoded(
        stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &width,
                              &height, &channels, 4),
        stbi_image_free);
    if (!decoded || width <= 0 || height <= 0) return nullptr;
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    std::vector<std::uint8_t> pixels(decoded.get(), decoded.get() + count);
    for (std::size_t i = 0; i < count; i += 4) {
        unsigned alpha = pixels[i + 3];
        for (std::size_t c = 0; c < 3; ++c)
            pixels[i + c] = static_cast<std::uint8_t>((pixels[i + c] * alpha + 127) / 255);
    }
    return std::make_shared<ui::Texture>(width, height, std::move(pixels));
}

}  // namespace quorvel
