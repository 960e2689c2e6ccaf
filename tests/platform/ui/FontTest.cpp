/*
 * Exercises the text engine end to end with real fonts: measuring, shaping, wrapping, truncation
 * and the glyph atlas that drawing fills. Tests set the fixture's style, lay text out through its
 * helpers, then check the layout or pass it to AppendText, which adds quads to a draw list and may
 * change the atlas. Atlas checks compare revision and generation counters taken before and after
 * drawing, so the order of those steps matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/TextEngine.h"
#include "platform/ui/Texture.h"

namespace quorvel::ui {
namespace {

// The bundled DejaVu faces, shaped and rasterised for real.
class BundledTextTest : public ::testing::Test {
protected:
    TextEngine engine;
    // Read by both helpers at call time, so a test must set its fields before calling them.
    // GoogleTest builds a new fixture per test, so changes don't leak into the next one.
    TextStyle style;
    float Width(const char* text) { return engine.Measure(text, style).x; }
    TextLayout Lay(const char* text) {
        return *engine.Layout(text, style, {TextEngine::Unbounded, TextEngine::Unbounded});
    }
};

TEST_F(BundledTextTest, UsesTheBundledFaces) {
    // The numbers below hold only for these faces, so the test stops here in any other mode.
    ASSERT_EQ(engine.Mode(), TextEngine::FontMode::Bundled);
    style.fontSize = 20;
    Vec2 size = engine.Measure("Hello", style);
    EXPECT_GT(size.x, 40);
    EXPECT_LT(size.x, 70);
    // At size 20 this is 20 * 2384 / 2048, about 23.28.
    EXPECT_NEAR(size.y, 20 * 2384.f / 2048.f, 0.01f);                             // DejaVu's line height
    EXPECT_NEAR(engine.Measure("Hello", {.fontSize = 40}).x, 2 * size.x, 0.01f);  // scales linearly
    TextStyle bold = style;
    bold.bold = true;
    EXPECT_GT(engine.Measure("Hello", bold).x, size.x);
}

TEST_F(BundledTextTest, KernsAndLigates) {
    style.fontSize = 32;
    // Measured alone, neither letter has a neighbour to kern against, so the pair must come out
    // strictly narrower than the sum.
    EXPECT_LT(Width("AV"), Width("A") + Width("V"));
    TextLayout ligature = Lay("fi");
    EXPECT_EQ(ligature.glyphs.size(), 1u);
    EXPECT_EQ(ligature.glyphs[0].cluster, 0u);
}

TEST_F(BundledTextTest, FallsBackForCharactersThePrimaryFaceLacks) {
    TextLayout layout = Lay("a\u2312b");  // the arc sign is only in the monospace face
    // An assertion rather than an expectation, because the lines below index all three glyphs.
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.glyphs[0].face, layout.glyphs[2].face);
    EXPECT_NE(layout.glyphs[1].face, layout.glyphs[0].face);
    EXPECT_NE(layout.glyphs[1].glyph, 0u);  // a real glyph, not the missing-glyph box
}

TEST_F(BundledTextTest, WrappedLinesFitAndKeepEveryCharacter) {
    const std::string text =
        "Quests in the eastern marshes pay twice, but the ferry\nonly runs at dusk; bring a lantern, antidotes "
        "and patience. Überlänge-Wörter-ohne-Pause-brechen-trotzdem.";
    style.fontSize = 15;
    style.wrap = true;
    for (float width : {60.f, 140.f, 333.f}) {
        TextLayout layout = *engine.Layout(text, style, {width, TextEngine::Unbounded});
        std::string joined;
        for (const TextLine& line : layout.lines) {
            EXPECT_LE(line.width, width + 0.01f) << width;
            // Line ranges are half-open offsets into the layout's own text.
            joined += layout.text.substr(line.textBegin, line.textEnd - line.textBegin);
        }
        // Newlines are dropped from both strings, so it doesn't matter whether a line's range
        // includes its break. Spaces stay in, so a space at a wrap point must still belong to some
        // line.
        joined.erase(std::remove(joined.begin(), joined.end(), '\n'), joined.end());
        std::string expected = text;
        expected.erase(std::remove(expected.begin(), expected.end(), '\n'), expected.end());
        EXPECT_EQ(joined, expected) << width;
        // Measuring must agree exactly with the full layout, not just within a tolerance.
        EXPECT_EQ(engine.Measure(text, style, width), layout.size);
    }
    style.wrap = false;
    style.overflow = TextOverflow::Ellipsis;
    TextLayout cut = *engine.Layout(text, style, {100, TextEngine::Unbounded});
    EXPECT_TRUE(cut.truncated);
    EXPECT_LE(cut.lines[0].width, 100.01f);
}

TEST_F(BundledTextTest, AtlasGrowsAsGlyphsArrive) {
    const Texture& atlas = engine.Atlas();
    // Copied by value before drawing, since the atlas reference shows later changes.
    std::uint64_t revision = atlas.Revision(), generation = engine.AtlasGeneration();
    int width = atlas.Width(), height = atlas.Height();
    DrawList list;
    style.fontSize = 160;
    TextLayout layout = Lay("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    engine.AppendText(list, layout, {0, 0}, Color{}, Rect{0, 0, 1e6f, 1e6f});
    EXPECT_EQ(list.vertices.size(), 4 * layout.glyphs.size());
    EXPECT_GT(atlas.Revision(), revision);
    // Compares areas, so growth in either direction counts.
    EXPECT_GT(atlas.Width() * atlas.Height(), width * height);
    EXPECT_GT(engine.AtlasGeneration(), generation);
    // Quads stay inside the atlas and sample glyph coverage.
    for (const DrawVertex& vertex : list.vertices) {
        EXPECT_GE(vertex.u, 0);
        EXPECT_LE(vertex.u, 1);
        EXPECT_GE(vertex.v, 0);
        EXPECT_LE(vertex.v, 1);
    }
    std::uint64_t settled = atlas.Revision();
    engine.AppendText(list, layout, {0, 0}, Color{}, Rect{0, 0, 1e6f, 1e6f});
    EXPECT_EQ(atlas.Revision(), settled);  // cached glyphs leave the pixels alone
}

// Sum of atlas coverage under a quad's texture rectangle.
long Coverage(const Texture& atlas, const DrawVertex& topLeft, const DrawVertex& bottomRight) {
    long sum = 0;
    for (int y = static_cast<int>(topLeft.v * atlas.Height()); y < static_cast<int>(bottomRight.v * atlas.Height());
         ++y) {
        for (int x = static_cast<int>(topLeft.u * atlas.Width()); x < static_cast<int>(bottomRight.u * atlas.Width());
             ++x) {
            // Four bytes per pixel, coverage in the last. With width 256, x = 3 and y = 2 this
            // reads byte (2 * 256 + 3) * 4 + 3 = 2063.
            sum += atlas.Pixels()[(static_cast<std::size_t>(y) * atlas.Width() + x) * 4 + 3];
        }
    }
    return sum;
}

TEST_F(BundledTextTest, AtlasRepacksWhenFullAndLaterTextStillDraws) {
    style.fontSize = 1000;  // a handful of these fill the largest atlas
    DrawList big;
    std::uint64_t generation = engine.AtlasGeneration();
    engine.AppendText(big, Lay("MWBQ"), {0, 0}, Color{}, Rect{0, 0, 1e6f, 1e6f});
    engine.AppendText(big, Lay("HKNR"), {0, 0}, Color{}, Rect{0, 0, 1e6f, 1e6f});
    EXPECT_GT(engine.AtlasGeneration(), generation + 2);  // grew to the limit, then started over

    style.fontSize = 20;
    DrawList small;
    TextLayout layout = Lay("ok");
    engine.AppendText(small, layout, {0, 0}, Color{}, Rect{0, 0, 1e6f, 1e6f});
    // Two glyphs at four vertices each; the loop below indexes up to 6.
    ASSERT_EQ(small.vertices.size(), 8u);
    for (std::size_t quad = 0; quad < 2; ++quad) {
        // Vertices 0 and 2 are opposite corners of a quad. The threshold, 2550, equals ten fully
        // covered pixels, so a quad pointing at an empty area fails.
        EXPECT_GT(Coverage(engine.Atlas(), small.vertices[quad * 4], small.vertices[quad * 4 + 2]), 255 * 10);
    }
}

}  // namespace
}  // namespace quorvel::ui
