/*
 * Builds small element trees in a 400 x 300 panel, turns them into a draw list and checks the
 * vertices and commands that come out. The tests find an element's output by its colour or
 * texture, so the parts to be told apart are given different ones. Build updates the panel before
 * it builds the list, because the expected vertices stand at laid-out positions. Panel and list
 * belong to the fixture, so a test can examine the list after Build returns.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "platform/ui/DrawContext.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PlacedBox.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/Texture.h"

namespace quorvel::ui {
namespace {

// Every byte is 255, four bytes to a pixel, so the image is uniform and the tests look at
// positions and texture coordinates, not at its content.
std::shared_ptr<Texture> MakeTexture(int w, int h) {
    return std::make_shared<Texture>(w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w * h * 4), 255));
}

// Vertices drawn with one colour, and their bounds.
struct Shape {
    int vertices = 0;
    Rect bounds;
};
// Matches the packed premultiplied colour, so the same colour at another opacity counts as another
// shape. The limits start inverted so that the first match sets all four; with no match the count
// is 0 and the bounds stay as constructed.
Shape Find(const DrawList& list, Color color) {
    std::uint32_t packed = color.PackPremultiplied();
    Shape s;
    float l = std::numeric_limits<float>::max(), t = l, r = -l, b = -l;
    for (const auto& v : list.vertices) {
        if (v.color != packed) continue;
        ++s.vertices;
        l = std::min(l, v.x), t = std::min(t, v.y), r = std::max(r, v.x), b = std::max(b, v.y);
    }
    if (s.vertices) s.bounds = {l, t, r - l, b - t};
    return s;
}

// Goes through each command's indices, since a vertex does not say which command draws it. Returns
// the first command that uses the colour; the pointer reaches into the list and must not be kept
// across another Build.
const DrawCommand* CommandFor(const DrawList& list, Color color) {
    std::uint32_t packed = color.PackPremultiplied();
    for (const auto& c : list.commands)
        for (std::uint32_t i = c.indexOffset; i < c.indexOffset + c.indexCount; ++i)
            if (list.vertices[list.indices[i]].color == packed) return &c;
    return nullptr;
}

class DrawListBuilding : public ::testing::Test {
protected:
    DrawListBuilding() : panel({400, 300}, {400, 300}, 0.5f) {}
    Element& Box(Element& parent, float x, float y, float w, float h) { return testing::PlacedBox(parent, x, y, w, h); }
    const DrawList& Build() {
        panel.Update(0);
        panel.BuildDrawList(list);
        return list;
    }
    Panel panel;
    DrawList list;
};

const Color Red = Color::FromRgba8(255, 0, 0);
const Color Green = Color::FromRgba8(0, 255, 0);
const Color Blue = Color::FromRgba8(0, 0, 255);

TEST_F(DrawListBuilding, BackgroundsBordersOpacityAndVisibility) {
    auto& a = Box(panel.Root(), 10, 20, 100, 50);
    a.Style().SetBackgroundColor(Red);
    auto& bordered = Box(panel.Root(), 200, 0, 40, 30);
    bordered.Style().Set("border", "2px #0000ff");
    auto& faded = Box(panel.Root(), 0, 100, 50, 50);
    faded.Style().SetOpacity(0.5f);
    auto& child = Box(faded, 5, 5, 10, 10);
    child.Style().SetOpacity(0.5f);
    child.Style().SetBackgroundColor(Green);
    auto& hidden = Box(panel.Root(), 0, 200, 50, 50);
    hidden.Style().SetBackgroundColor(Green);
    hidden.SetVisible(false);
    auto& shown = Box(hidden, 0, 0, 5, 5);
    shown.Style().SetVisibility(Visibility::Visible);
    shown.Style().SetBackgroundColor(Blue.WithAlpha(0.5f));
    Build();

    Shape bg = Find(list, Red);
    EXPECT_EQ(bg.vertices, 4);
    EXPECT_EQ(bg.bounds, (Rect{10, 20, 100, 50}));
    Shape border = Find(list, Blue);
    EXPECT_EQ(border.vertices, 16);  // four sides
    EXPECT_EQ(border.bounds, (Rect{200, 0, 40, 30}));
    // Opacity multiplies down the tree: 0.5 from the parent times 0.5 of the child's own leaves
    // 0.25. The positions add up as well, to 0 + 5 and 100 + 5.
    Shape quarter = Find(list, Green.WithAlpha(0.25f));
    EXPECT_EQ(quarter.bounds, (Rect{5, 105, 10, 10}));
    EXPECT_EQ(Find(list, Green).vertices, 0);  // the hidden element draws nothing itself...
    EXPECT_EQ(Find(list, Blue.WithAlpha(0.5f)).bounds, (Rect{0, 200, 5, 5}));  // ...its visible child does
}

TEST_F(DrawListBuilding, OverflowHiddenClipsChildrenAndDisplayNoneSkips) {
    auto& clipper = Box(panel.Root(), 50, 50, 100, 100);
    clipper.Style().SetOverflow(Overflow::Hidden);
    // Stands at (130, 130) in the panel and reaches to 230, well past the clipper's edge at 150.
    auto& inner = Box(clipper, 80, 80, 100, 100);
    inner.Style().SetBackgroundColor(Red);
    auto& gone = Box(panel.Root(), 0, 0, 10, 10);
    gone.Style().SetBackgroundColor(Green);
    gone.SetDisplayed(false);
    Build();
    const DrawCommand* command = CommandFor(list, Red);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->clip, (Rect{50, 50, 100, 100}));
    EXPECT_EQ(Find(list, Green).vertices, 0);
}

TEST_F(DrawListBuilding, BackgroundImagesScaleOrSlice) {
    auto wide = MakeTexture(20, 10);
    auto framed = MakeTexture(30, 30);
    auto& fit = Box(panel.Root(), 0, 0, 100, 100);
    fit.Style().SetBackgroundImage(wide);
    // The 20 x 10 image scales by 5, the smaller of 100 / 20 and 100 / 10.
    fit.Style().SetBackgroundSize(ScaleMode::Fit);
    auto& crop = Box(panel.Root(), 100, 0, 100, 100);
    crop.Style().SetBackgroundImage(wide);
    // The larger scale, 10, makes the image 200 x 100, of which 100 px of width fit: u runs from
    // 0.25 to 0.75.
    crop.Style().SetBackgroundSize(ScaleMode::Crop);
    auto& sliced = Box(panel.Root(), 0, 100, 100, 50);
    sliced.Style().SetBackgroundImage(framed);
    sliced.Style().SetBackgroundSlice({10, 10, 10, 10});
    sliced.Style().SetBackgroundTint(Red);
    Build();
    // Quads in drawing order, six indices each: fit, crop, then the nine slices.
    std::vector<DrawVertex> fitQuad, cropQuad, slices;
    // Fit and crop share one texture, so only drawing order separates them: the first six vertices
    // go to fit and any later ones to crop. The size checks below would show a quad too many.
    for (const auto& c : list.commands) {
        for (std::uint32_t i = c.indexOffset; i < c.indexOffset + c.indexCount; ++i) {
            const auto& v = list.vertices[list.indices[i]];
            if (c.texture == framed.get())
                slices.push_back(v);
            else if (c.texture)
                (fitQuad.size() < 6 ? fitQuad : cropQuad).push_back(v);
        }
    }
    ASSERT_EQ(fitQuad.size(), 6u);
    // In each quad, index 0 is the top-left corner and index 2 the bottom-right one.
    EXPECT_FLOAT_EQ(fitQuad[0].y, 25);  // 100 x 50, centred
    EXPECT_FLOAT_EQ(fitQuad[2].y, 75);
    ASSERT_EQ(cropQuad.size(), 6u);
    EXPECT_FLOAT_EQ(cropQuad[0].u, 0.25f);  // the middle half of the width shows
    EXPECT_FLOAT_EQ(cropQuad[2].u, 0.75f);
    EXPECT_FLOAT_EQ(cropQuad[2].x, 200);
    ASSERT_EQ(slices.size(), 9u * 6u);
    // Top-left corner keeps its 10 px; the centre stretches; the tint colours them.
    EXPECT_EQ(slices[0].x, 0);
    EXPECT_EQ(slices[0].y, 100);
    EXPECT_FLOAT_EQ(slices[2].x, 10);
    EXPECT_FLOAT_EQ(slices[2].u, 1.f / 3);
    // Slices run row by row, so the fifth quad is the centre. The box ends at (100, 150); less its
    // 10 px edges, the centre ends at (90, 140).
    const auto& centre = slices[4 * 6 + 2];
    EXPECT_FLOAT_EQ(centre.x, 90);
    EXPECT_FLOAT_EQ(centre.y, 140);
    EXPECT_EQ(slices[0].color, Red.PackPremultiplied());
}

TEST_F(DrawListBuilding, RadiiTransformsAndCustomDrawing) {
    auto& round = Box(panel.Root(), 0, 0, 40, 40);
    round.Style().SetBackgroundColor(Red);
    // Half of 40 px gives a radius of 20, which turns the square into a circle.
    round.Style().SetBorderRadius(Length::Percent(50));
    auto& turned = Box(panel.Root(), 100, 100, 40, 20);
    turned.Style().SetRotate(90);
    turned.Style().SetBackgroundColor(Green);
    Rect seen;
    // Runs during Build and writes to the test's local variable, so the rectangle can be checked
    // only after that call.
    turned.SetCustomDraw([&](Painter& painter, const Rect& local) {
        seen = local;
        painter.BeginPath();
        painter.Circle({0, 0}, 2);
        painter.Fill(Blue);
    });
    Build();
    Shape circle = Find(list, Red);
    EXPECT_GT(circle.vertices, 8);
    EXPECT_NEAR(circle.bounds.x, 0, 0.01);
    EXPECT_NEAR(circle.bounds.Right(), 40, 0.01);
    // Rotated about its centre (120, 110): 40 x 20 becomes 20 x 40.
    Shape rotated = Find(list, Green);
    EXPECT_NEAR(rotated.bounds.x, 110, 1e-3);
    EXPECT_NEAR(rotated.bounds.y, 90, 1e-3);
    EXPECT_NEAR(rotated.bounds.width, 20, 1e-3);
    EXPECT_NEAR(rotated.bounds.height, 40, 1e-3);
    EXPECT_EQ(seen, (Rect{0, 0, 40, 20}));
    // The custom drawing's local origin follows the element's top-left corner, rotated to (130, 90).
    Shape dot = Find(list, Blue);
    // The corner lies (-20, -10) from the centre; a quarter turn makes that (10, -20), which added
    // to (120, 110) gives (130, 90).
    EXPECT_NEAR(dot.bounds.x + dot.bounds.width / 2, 130, 0.05);
    EXPECT_NEAR(dot.bounds.y + dot.bounds.height / 2, 90, 0.05);
}

class Caption final : public Element {
public:
    std::shared_ptr<const TextLayout> layout;

protected:
    // Dereferences the layout, so a test must set it before building the list. The text starts at
    // the content box's corner, which is how padding moves the glyphs.
    void DrawContent(DrawContext& context) override {
        Rect content = ContentRect();
        context.DrawText(*layout, {content.x, content.y}, Computed().text.color, content);
    }
};

TEST_F(DrawListBuilding, ControlsDrawTextThroughTheTextEngine) {
    TextEngine text(TextEngine::FontMode::FixedMetrics);
    panel.SetTextEngine(&text);
    auto& caption = panel.Root().Create<Caption>();
    caption.Style().SetPadding(4);
    caption.Style().SetHeight(30);
    caption.Style().SetColor(Red);
    TextStyle style;
    style.fontSize = 10;
    // Without limits on width or height, both letters stay on one line.
    caption.layout = text.Layout("ab", style, {TextEngine::Unbounded, TextEngine::Unbounded});
    Build();
    Shape glyphs = Find(list, Red);
    EXPECT_EQ(glyphs.vertices, 8);  // two glyph quads
    EXPECT_GE(glyphs.bounds.x, 4);
    EXPECT_GE(glyphs.bounds.y, 4);
    // The caption is the last thing drawn, so the last command must use the engine's glyph atlas.
    EXPECT_EQ(list.commands.back().texture, &text.Atlas());
}

}  // namespace
}  // namespace quorvel::ui
