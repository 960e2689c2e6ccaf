#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/ui/Texture.h"

namespace quorvel::ui {

// Packs glyph coverage into one premultiplied white RGBA texture, shelf by shelf. When full it doubles (width
// and height in turn) up to a maximum; past that the owner clears it and packs again. Every change of existing
// texture coordinates (growth, clearing) moves Generation().
class GlyphAtlas {
public:
    struct Slot {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    explicit GlyphAtlas(int initialSize = 512, int maxSize = 2048);

    // Copies width x height coverage bytes (rows top to bottom) into free space; nullopt when the atlas is full
    // at its maximum size.
    std::optional<Slot> Insert(int width, int height, const std::uint8_t* coverage);
    void Clear();

    const Texture& Image() const { return texture_; }
    std::uint64_t Generation() const { return generation_; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int used = 0;
    };
    std::optional<Slot> Place(int width, int height);
    bool Grow();

    Texture texture_;
    int maxSize_;
    std::vector<Shelf> shelves_;
    std::uint64_t generation_ = 0;
};

}  // namespace quorvel::ui
