/*
 * Finds room for glyph bitmaps on horizontal shelves and writes them into a CPU-side pixel buffer.
 * Insert asks Place for a slot and, while there is none, lets Grow enlarge the texture and asks
 * again; pixels are written once a slot is settled. Growth leaves shelves and earlier slots at the
 * same pixel positions, but normalised coordinates derived from them change with the texture size,
 * hence the new generation.
 */
#include "platform/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace quorvel::ui {

namespace {

constexpr int Padding = 1;  // keeps bilinear sampling from bleeding between neighbours

std::vector<std::uint8_t> Blank(int width, int height) {
    return std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 0);
}

}  // namespace

GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : texture_(initialSize, initialSize, Blank(initialSize, initialSize)), maxSize_(std::max(maxSize, initialSize)) {}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Place(int width, int height) {
    int paddedWidth = width + Padding, paddedHeight = height + Padding;
    Shelf* best = nullptr;
    // The lowest suitable shelf wins: a padded height of 11 accepts shelves from 11 to 22 high,
    // and 12 is preferred to 20.
    for (Shelf& shelf : shelves_) {
        // A shelf a little taller than the glyph is fine; a much taller one wastes its height.
        if (shelf.height >= paddedHeight && shelf.height <= paddedHeight * 2 &&
            shelf.used + paddedWidth <= texture_.Width() && (!best || shelf.height < best->height)) {
            best = &shelf;
        }
    }
    if (!best) {
        // Shelves are stacked without gaps, so the bottom of the last one is where free height
        // begins.
        int top = shelves_.empty() ? 0 : shelves_.back().y + shelves_.back().height;
        if (top + paddedHeight > texture_.Height() || paddedWidth > texture_.Width()) return std::nullopt;
        shelves_.push_back({top, paddedHeight, 0});
        best = &shelves_.back();
    }
    // The slot reports the size without padding; the spare pixel lies to the right of and below
    // the glyph.
    Slot slot{best->used, best->y, width, height};
    best->used += paddedWidth;
    return slot;
}

bool GlyphAtlas::Grow() {
    int width = texture_.Width(), height = texture_.Height();
    if (width >= maxSize_ && height >= maxSize_) return false;
    int newWidth = width, newHeight = height;
    // A square texture widens first: 512x512 becomes 1024x512, then 1024x1024. Extra width also
    // lengthens the existing shelves.
    if (width <= height && width < maxSize_) {
        newWidth = std::min(width * 2, maxSize_);
    } else {
        newHeight = std::min(height * 2, maxSize_);
    }
    std::vector<std::uint8_t> pixels = Blank(newWidth, newHeight);
    const std::vector<std::uint8_t>& old = texture_.Pixels();
    // Rows are copied one at a time because the stride changes: going from 512 to 1024 wide, row 1
    // moves from byte 2048 to byte 4096.
    for (int row = 0; row < height; ++row) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(row) * newWidth * 4,
                    old.data() + static_cast<std::size_t>(row) * width * 4, static_cast<std::size_t>(width) * 4);
    }
    texture_.Resize(newWidth, newHeight, std::move(pixels));
    ++generation_;
    return true;
}

std::optional<GlyphAtlas::Slot> GlyphAtlas::Insert(int width, int height, const std::uint8_t* coverage) {
    std::optional<Slot> slot = Place(width, height);
    while (!slot && Grow()) slot = Place(width, height);
    if (!slot) return std::nullopt;
    std::vector<std::uint8_t>& pixels = texture_.MutablePixels();
    // Read after placing, since growth may have changed the width.
    int stride = texture_.Width() * 4;
    for (int row = 0; row < height; ++row) {
        std::uint8_t* target = pixels.data() + static_cast<std::size_t>(slot->y + row) * stride + slot->x * 4;
        const std::uint8_t* source = coverage + static_cast<std::size_t>(row) * width;
        // One coverage byte fills all four channels, which is white premultiplied by coverage: 128
        // becomes 128, 128, 128, 128.
        for (int column = 0; column < width; ++column) std::memset(target + column * 4, source[column], 4);
    }
    return slot;
}

// Drops all slots but keeps the size the texture has grown to.
void GlyphAtlas::Clear() {
    shelves_.clear();
    std::vector<std::uint8_t>& pixels = texture_.MutablePixels();
    std::fill(pixels.begin(), pixels.end(), 0);
    ++generation_;
}

}  // namespace quorvel::ui
