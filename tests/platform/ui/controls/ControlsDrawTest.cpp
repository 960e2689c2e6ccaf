/*
 * Checks what controls put in the draw list: where their quads lie, which part of a texture they
 * show and in what colour. Draw brings the panel up to date and rebuilds the list, and QuadsWith
 * turns the vertices drawn with one texture back into rectangles. Glyphs are found by the text
 * engine's atlas, images by their own texture, and the caret by having no texture. Most expected
 * positions rest on the fixed-metrics font, 8 px per character and 19.2 px per line.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "platform/ui/DrawList.h"
#include "platform/ui/Texture.h"
#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"

namespace quorvel::ui {
namespace {

// Both rectangles are an origin and a size, not two corners; the colour is the packed
// premultiplied value of the first vertex.
struct Quad {
    Rect bounds;
    Rect uv;
    std::uint32_t color;
};

// Every quad drawn with a texture, in drawing order (glyphs and images append four vertices each).
std::vector<Quad> QuadsWith(const DrawList& list, const Texture* texture) {
    // The triangles of a quad share corners, so indices repeat. The set keeps each vertex once and
    // sorts by index, which puts the four vertices of a quad next to each other.
    std::set<std::uint32_t> used;
    for (const auto& c : list.commands)
        if (c.texture == texture)
            for (std::uint32_t i = c.indexOffset; i < c.indexOffset + c.indexCount; ++i) used.insert(list.indices[i]);
    std::vector<std::uint32_t> order(used.begin(), used.end());
    std::vector<Quad> quads;
    // Vertices 0 and 2 of each group are opposite corners and give the whole rectangle. Fewer than
    // four left over are skipped, and an empty list yields no quads.
    for (std::size_t i = 0; i + 3 < order.size(); i += 4) {
        const DrawVertex& a = list.vertices[order[i]];
        const DrawVertex& c = list.vertices[order[i + 2]];
        quads.push_back({{a.x, a.y, c.x - a.x, c.y - a.y}, {a.u, a.v, c.u - a.u, c.v - a.v}, a.color});
    }
    return quads;
}

class ControlsDraw : public ::testing::Test {
protected:
    void SetUp() override { ui.Root().Style().SetAlignItems(Align::FlexStart); }
    // The returned list is the fixture's own and is rebuilt by the next call, so take what you
    // need from it first.
    const DrawList& Draw() {
        ui.Step();
        ui.panel.BuildDrawList(list);
        return list;
    }
    // The atlas is looked up on every call, so this keeps working after a test swaps the text
    // engine.
    std::vector<Quad> Glyphs() { return QuadsWith(Draw(), &ui.panel.Text()->Atlas()); }

    testing::ControlsPanel ui;
    DrawList list;
};

TEST_F(ControlsDraw, LabelDrawsItsGlyphsInItsContentBoxInItsColour) {
    auto& label = ui.Root().Create<Label>("abc");
    label.Style().SetPadding(Length::Px(5));
    label.Style().SetColor({1, 0, 0, 1});
    auto glyphs = Glyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].color, (Color{1, 0, 0, 1}).PackPremultiplied());
        // Each glyph must lie within its own 8 px cell after the 5 px padding: the second one
        // between 13 and 21. Limits are used because a glyph may be narrower than its cell.
        EXPECT_GE(glyphs[i].bounds.x, 5 + 8.f * i);
        EXPECT_LE(glyphs[i].bounds.Right(), 5 + 8.f * (i + 1));
        EXPECT_GE(glyphs[i].bounds.y, 5);
        EXPECT_LE(glyphs[i].bounds.Bottom(), 5 + 19.2f);
    }
    label.SetDisplayed(false);
    EXPECT_TRUE(Glyphs().empty());
}

TEST_F(ControlsDraw, PasswordDrawsOneMaskGlyphPerCharacterAndTheCaretAfterThem) {
    auto& field = ui.Root().Create<TextField>();
    field.InputElement().Style().SetWidth(200);
    field.SetValue("abc");
    // The test font draws every character alike; the real one tells them apart.
    TextEngine real;
    ui.panel.SetTextEngine(&real);
    auto plain = Glyphs();
    ASSERT_EQ(plain.size(), 3u);
    std::set<std::pair<float, float>> plainShapes;
    // The corner in the atlas identifies a glyph, so three different corners mean three different
    // characters.
    for (const auto& g : plain) plainShapes.insert({g.uv.x, g.uv.y});
    EXPECT_EQ(plainShapes.size(), 3u);

    field.SetPassword(true);
    auto masked = Glyphs();
    ASSERT_EQ(masked.size(), 3u);
    for (const auto& g : masked)
        EXPECT_EQ(std::make_pair(g.uv.x, g.uv.y), std::make_pair(masked[0].uv.x, masked[0].uv.y));
    EXPECT_EQ(plainShapes.count({masked[0].uv.x, masked[0].uv.y}), 0u);
    EXPECT_EQ(field.Value(), "abc");

    // The real engine is local to this test and dies before the panel, so the panel must let go of
    // it. The caret position below also needs the fixed 8 px advance.
    ui.panel.SetTextEngine(&ui.text);
    // Focused, the caret is a one-pixel bar in the text colour after the third mask; blurred, it goes.
    field.Focus();
    auto bars = QuadsWith(Draw(), nullptr);
    Rect input = field.InputElement().WorldBound();
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_EQ(bars[0].color, field.InputElement().Computed().text.color.PackPremultiplied());
    // Three masks of 8 px each put the caret 24 px into the box.
    EXPECT_FLOAT_EQ(bars[0].bounds.x, input.x + 24);
    EXPECT_FLOAT_EQ(bars[0].bounds.width, 1);
    EXPECT_FLOAT_EQ(bars[0].bounds.height, 19.2f);
    field.Blur();
    EXPECT_TRUE(QuadsWith(Draw(), nullptr).empty());
}

TEST_F(ControlsDraw, LongTextScrollsToKeepTheCaretInTheBox) {
    auto& field = ui.Root().Create<TextField>();
    field.InputElement().Style().SetWidth(40);
    field.SetValue("twenty characters ..");  // 160 px
    field.Focus();
    auto bars = QuadsWith(Draw(), nullptr);
    Rect input = field.InputElement().WorldBound();
    ASSERT_EQ(bars.size(), 1u);
    // The caret sits at 160 px and is 1 px wide, so the text has to shift left by 121 px for it to
    // end at the edge of the 40 px box.
    EXPECT_FLOAT_EQ(bars[0].bounds.Right(), input.Right());
    // Back at the start, the text is drawn from the box's left edge again.
    ui.panel.KeyDown({Key::Home});
    bars = QuadsWith(Draw(), nullptr);
    ASSERT_EQ(bars.size(), 1u);
    EXPECT_FLOAT_EQ(bars[0].bounds.x, input.x);
    auto glyphs = Glyphs();
    ASSERT_FALSE(glyphs.empty());
    EXPECT_GE(glyphs.front().bounds.x, input.x);
    EXPECT_LT(glyphs.front().bounds.x, input.x + 8);
}

TEST_F(ControlsDraw, ImageDrawsItsRegionTinted) {
    auto texture = std::make_shared<Texture>(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    auto& image = ui.Root().Create<Image>();
    image.SetTexture(texture);
    // The right half of the texture. Stretch then fills the 100 x 50 box with this 32 x 32 texel
    // region, whatever its shape.
    image.SetUv({0.5f, 0, 0.5f, 1});
    image.SetTint({0, 1, 0, 1});
    image.SetScaleMode(ScaleMode::Stretch);
    image.Style().SetWidth(100);
    image.Style().SetHeight(50);
    auto quads = QuadsWith(Draw(), texture.get());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].bounds, (Rect{0, 0, 100, 50}));
    EXPECT_EQ(quads[0].uv, (Rect{0.5f, 0, 0.5f, 1}));
    EXPECT_EQ(quads[0].color, (Color{0, 1, 0, 1}).PackPremultiplied());
}

}  // namespace
}  // namespace quorvel::ui
