#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace quorvel::ui {

// CPU-side image the UI draws with: premultiplied RGBA8, rows top to bottom. The renderer uploads it
// on first use and again whenever `revision` moves (the glyph atlas grows and changes while running).
class Texture {
public:
    Texture(int width, int height, std::vector<std::uint8_t> rgbaPremultiplied)
        : width_(width), height_(height), pixels_(std::move(rgbaPremultiplied)), id_(NextId()) {}

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::uint64_t Id() const { return id_; }
    std::uint64_t Revision() const { return revision_; }

    // Writers change pixels through this and the revision follows.
    std::vector<std::uint8_t>& MutablePixels() {
        ++revision_;
        return pixels_;
    }
    void Resize(int width, int height, std::vector<std::uint8_t> pixels) {
        width_ = width;
        height_ = height;
        pixels_ = std::move(pixels);
        ++revision_;
    }

private:
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next++;
    }
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint64_t revision_ = 0;
};

}  // namespace quorvel::ui
