// Fuzz target: the PNG decoder that pack images and built-in textures go through, on arbitrary bytes. A decoded
// image has its size's worth of premultiplied pixels: no colour above its alpha.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/assets/PngImage.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Pack images are a few MiB at the most; larger ones decode the same way, only slower.
    return quorvel::fuzz::Setup(argc, argv, 4 * 1024 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto texture = quorvel::PngImage::Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!texture) return 0;
    const auto& pixels = texture->Pixels();
    if (texture->Width() <= 0 || texture->Height() <= 0 ||
        pixels.size() != static_cast<std::size_t>(texture->Width()) * static_cast<std::size_t>(texture->Height()) * 4)
        std::abort();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        if (pixels[i] > pixels[i + 3] || pixels[i + 1] > pixels[i + 3] || pixels[i + 2] > pixels[i + 3]) std::abort();
    }
    return 0;
}
