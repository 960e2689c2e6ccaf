/*
 * Reads a framebuffer back into a top-down RGBA8 image and gives out single pixels or a PNG of it.
 * Capture hands its flipped rows to the constructor, which checks that there are four bytes per
 * pixel; At and EncodePng rely on that when they address the buffer.
 */
#include "platform/render/Snapshot.h"

#include <GLES3/gl3.h>
#include <stb_image_write.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

#include "platform/core/Errors.h"

namespace quorvel {

Snapshot::Snapshot(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)) {
    // The size is taken from pixels_ because rgba has been moved from. Signs are tested first, as
    // a negative size would turn into a huge std::size_t.
    if (width < 0 || height < 0 || pixels_.size() != std::size_t(width) * std::size_t(height) * 4) {
        throw std::invalid_argument("Snapshot pixels do not match its size.");
    }
}

Snapshot Snapshot::Capture(const RenderTarget& target) {
    std::size_t row = std::size_t(target.width) * 4;
    std::vector<std::uint8_t> bottomUp(row * std::size_t(target.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    // RGBA8 rows are multiples of 4 bytes, so this alignment adds no padding and rows stay exactly
    // `row` bytes apart.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> topDown(bottomUp.size());
    for (int y = 0; y < target.height; ++y) {
        // With a height of 4, output row 0 comes from GL row 3 and output row 3 from GL row 0.
        std::memcpy(topDown.data() + std::size_t(y) * row, bottomUp.data() + std::size_t(target.height - 1 - y) * row,
                    row);
    }
    return Snapshot(target.width, target.height, std::move(topDown));
}

Rgba8 Snapshot::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) throw std::out_of_range("Snapshot pixel outside the image.");
    const std::uint8_t* p = pixels_.data() + (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::vector<std::uint8_t> Snapshot::EncodePng() const {
    std::vector<std::uint8_t> png;
    // The lambda captures nothing so that it converts to the C callback pointer; the vector
    // travels through `context`. It appends, so output arriving in several pieces is kept in
    // order.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    if (stbi_write_png_to_func(append, &png, width_, height_, 4, pixels_.data(), width_ * 4) == 0) {
        throw std::runtime_error("PNG encoding failed.");
    }
    return png;
}

void Snapshot::SavePng(const std::string& path) const {
    std::vector<std::uint8_t> png = EncodePng();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out) throw IoError("Cannot write the snapshot to " + path);
}

}  // namespace quorvel
