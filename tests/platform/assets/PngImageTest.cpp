/*
 * Encodes small images to PNG in memory, changes or cuts a few bytes, and checks whether
 * PngImage::Decode returns a texture or null. A table pairs each change with its expected result,
 * and PutBigEndian overwrites header and length fields in place. The chunk checksums are not
 * recomputed after a change.
 */
#include "platform/assets/PngImage.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <functional>
#include <string>

namespace quorvel {
namespace {

std::string Png(int width, int height) {
    const std::string pixels(static_cast<std::size_t>(width * height * 4), '\x80');
    std::string png;
    stbi_write_png_to_func(
        [](void* out, void* data, int size) {
            // `out` is the &png given as context below; appending keeps the file whole however
            // many calls deliver it.
            static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
        },
        &png, width, height, 4, pixels.data(), width * 4);
    return png;
}

void PutBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    // PNG stores numbers with the most significant byte first: the shifts are 24, 16, 8 and 0, so
    // 0x49480000 is written as 49 48 00 00.
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

// The IHDR chunk starts right after the 8-byte signature: length, type, then width and height.
constexpr std::size_t Width = 16, Height = 20, FirstChunkAfterHeader = 33;

TEST(PngImage, ChunksAndSizesAreCheckedBeforeDecoding) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> change;
        bool decodes;
    };
    // Offset 33 is 8 signature bytes, 8 of length and type, 13 of header data and 4 of checksum.
    // The empty end chunk takes 12 bytes, so cutting 20 also removes 8 from the chunk before it.
    const Case cases[] = {
        {"as written", [](std::string&) {}, true},
        {"wider than allowed", [](std::string& png) { PutBigEndian(png, Width, PngImage::MaxSide + 1); }, false},
        {"taller than allowed", [](std::string& png) { PutBigEndian(png, Height, PngImage::MaxSide + 1); }, false},
        {"no width", [](std::string& png) { PutBigEndian(png, Width, 0); }, false},
        // A chunk claiming more than the file holds (the decoder once reserved 2 GiB for 175 bytes).
        {"chunk past the end", [](std::string& png) { PutBigEndian(png, FirstChunkAfterHeader, 0x49480000); }, false},
        {"no end chunk", [](std::string& png) { png.resize(png.size() - 12); }, false},
        {"cut in a chunk", [](std::string& png) { png.resize(png.size() - 20); }, false},
        {"header not first", [](std::string& png) { png.replace(12, 4, "IDAT"); }, false},
        {"data after the end", [](std::string& png) { png += "trailing"; }, true},
    };
    for (const auto& c : cases) {
        std::string png = Png(3, 2);
        c.change(png);
        const auto texture = PngImage::Decode(png);
        EXPECT_EQ(texture != nullptr, c.decodes) << c.name;
        if (texture) {
            EXPECT_EQ(texture->Width() * texture->Height(), 6) << c.name;
        }
    }
}

TEST(PngImage, AnImageOfTheLargestSideDecodes) {
    // A height of 1 keeps the pixel data down to MaxSide * 4 bytes.
    const auto texture = PngImage::Decode(Png(static_cast<int>(PngImage::MaxSide), 1));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Width(), static_cast<int>(PngImage::MaxSide));
}

}  // namespace
}  // namespace quorvel
