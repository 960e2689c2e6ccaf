#include "platform/assets/PngImage.h"

#include <stb_image.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace quorvel {
namespace {

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// Whether every chunk up to "IEND" lies within the bytes, the first is a header and the image within the size
// limit. The decoder reserves room for a chunk as its length field says, before it reads the chunk: a few bytes
// claiming a gigabyte would make it reserve one.
bool ChunksFit(std::string_view bytes, std::size_t start) {
    constexpr std::size_t HeaderBytes = 13;
    for (std::size_t at = start; at + 12 <= bytes.size();) {
        const std::uint64_t length = BigEndian32(bytes, at);
        const std::string_view type = bytes.substr(at + 4, 4);
        if (length > bytes.size() - at - 12) return false;
        if (at == start) {
            if (type != "IHDR" || length != HeaderBytes) return false;
            const std::uint32_t width = BigEndian32(bytes, at + 8);
            const std::uint32_t height = BigEndian32(bytes, at + 12);
            if (width == 0 || height == 0 || width > PngImage::MaxSide || height > PngImage::MaxSide) return false;
        }
        if (type == "IEND") return true;
        at += 12 + length;
    }
    return false;
}

}  // namespace

std::shared_ptr<ui::Texture> PngImage::Decode(std::string_view bytes) {
    // Only PNG: the decoder would take other formats too, which no resource of ours is.
    constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
    if (!bytes.starts_with(Signature) || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()) ||
        !ChunksFit(bytes, Signature.size())) {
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
