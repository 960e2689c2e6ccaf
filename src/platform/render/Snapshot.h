#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/RenderTarget.h"

namespace quorvel {

struct Rgba8 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;
    friend bool operator==(Rgba8, Rgba8) = default;
};

// The pixels of a rendered frame, rows top to bottom (as a person sees it), RGBA8.
class Snapshot {
public:
    Snapshot(int width, int height, std::vector<std::uint8_t> rgba);

    // Reads the whole of `target` (needs its context current) and turns GL's bottom-up rows the right way up.
    static Snapshot Capture(const RenderTarget& target);

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // (x, y) from the top-left corner.
    Rgba8 At(int x, int y) const;

    std::vector<std::uint8_t> EncodePng() const;
    // Throws IoError when the file cannot be written.
    void SavePng(const std::string& path) const;

private:
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace quorvel
