#include "platform/ui/GlyphAtlas.h"

#include <gtest/gtest.h>

#include <vector>

namespace quorvel::ui {
namespace {

std::uint8_t PixelAlpha(const Texture& texture, int x, int y) {
    return texture.Pixels()[(static_cast<std::size_t>(y) * texture.Width() + x) * 4 + 3];
}

TEST(GlyphAtlasTest, GrowsKeepingPixelsThenFillsUp) {
    GlyphAtlas atlas(16, 32);
    std::vector<std::uint8_t> coverage(10 * 10, 200);
    std::vector<GlyphAtlas::Slot> slots;
    std::vector<std::uint64_t> generations;
    while (auto slot = atlas.Insert(10, 10, coverage.data())) {
        slots.push_back(*slot);
        generations.push_back(atlas.Generation());
    }
    // 16 x 16 holds one padded 10 x 10 glyph; 32 x 16, then 32 x 32, hold four.
    ASSERT_EQ(slots.size(), 4u);
    EXPECT_EQ(atlas.Image().Width(), 32);
    EXPECT_EQ(atlas.Image().Height(), 32);
    EXPECT_EQ(generations.front(), 0u);
    EXPECT_EQ(generations.back(), 2u);  // grew twice
    for (const GlyphAtlas::Slot& slot : slots) {
        // Premultiplied white: every channel carries the coverage, and the first glyph survived both moves.
        EXPECT_EQ(PixelAlpha(atlas.Image(), slot.x, slot.y), 200);
        EXPECT_EQ(PixelAlpha(atlas.Image(), slot.x + 9, slot.y + 9), 200);
        EXPECT_EQ(atlas.Image().Pixels()[(static_cast<std::size_t>(slot.y) * 32 + slot.x) * 4], 200);
    }
    EXPECT_FALSE(atlas.Insert(40, 2, coverage.data()));  // wider than the largest atlas

    std::uint64_t revision = atlas.Image().Revision();
    atlas.Clear();
    EXPECT_GT(atlas.Image().Revision(), revision);
    EXPECT_EQ(atlas.Generation(), 3u);
    EXPECT_EQ(PixelAlpha(atlas.Image(), slots[0].x, slots[0].y), 0);
    auto again = atlas.Insert(10, 10, coverage.data());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->x, 0);
    EXPECT_EQ(again->y, 0);
}

TEST(GlyphAtlasTest, ShortGlyphsShareAShelf) {
    GlyphAtlas atlas(64, 64);
    std::vector<std::uint8_t> coverage(20 * 20, 255);
    auto tall = atlas.Insert(10, 20, coverage.data());
    auto shorter = atlas.Insert(10, 12, coverage.data());
    auto tiny = atlas.Insert(4, 4, coverage.data());  // far shorter: a shelf of its own
    ASSERT_TRUE(tall && shorter && tiny);
    EXPECT_EQ(shorter->y, tall->y);
    EXPECT_EQ(shorter->x, 11);
    EXPECT_EQ(tiny->y, 21);
}

}  // namespace
}  // namespace quorvel::ui
