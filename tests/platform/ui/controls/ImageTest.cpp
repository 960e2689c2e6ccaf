/*
 * Checks image placement at two levels: ComputeImageQuads directly, for scale modes and
 * nine-slice, and an Image in a panel, for the size it takes in layout. The first part needs no
 * panel, as it compares plain rectangles. Regions are given as fractions of the texture, with an
 * origin and a size.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ui/ImageGeometry.h"
#include "platform/ui/Texture.h"
#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/Image.h"

namespace quorvel::ui {
namespace {

void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.x, expected.x);
    EXPECT_FLOAT_EQ(actual.y, expected.y);
    EXPECT_FLOAT_EQ(actual.width, expected.width);
    EXPECT_FLOAT_EQ(actual.height, expected.height);
}

struct ScaleCase {
    ScaleMode mode;
    Rect box;
    Rect destination;
    Rect uv;
};

class ImageScaling : public ::testing::TestWithParam<ScaleCase> {};

// A 200 x 100 texture region in boxes of other shapes.
TEST_P(ImageScaling, PlacesTheRegion) {
    const ScaleCase& c = GetParam();
    ImageQuads quads = ComputeImageQuads(c.box, {200, 100}, {0, 0, 1, 1}, c.mode, {});
    ASSERT_EQ(quads.count, 1);
    ExpectRect(quads.quads[0].destination, c.destination);
    ExpectRect(quads.quads[0].uv, c.uv);
}

// Fit takes the smaller scale: 200 x 100 in a 100 box halves to 100 x 50, centred at y = 10 + 25.
// Crop takes the larger one: at scale 1 just 100 of 200 px fit across, so the region starts at
// 0.25 and is 0.5 wide.
INSTANTIATE_TEST_SUITE_P(
    Modes, ImageScaling,
    ::testing::Values(ScaleCase{ScaleMode::Stretch, {10, 10, 100, 100}, {10, 10, 100, 100}, {0, 0, 1, 1}},
                      ScaleCase{ScaleMode::Fit, {10, 10, 100, 100}, {10, 35, 100, 50}, {0, 0, 1, 1}},
                      ScaleCase{ScaleMode::Fit, {0, 0, 400, 100}, {100, 0, 200, 100}, {0, 0, 1, 1}},
                      ScaleCase{ScaleMode::Crop, {0, 0, 100, 100}, {0, 0, 100, 100}, {0.25f, 0, 0.5f, 1}},
                      ScaleCase{ScaleMode::Crop, {0, 0, 400, 100}, {0, 0, 400, 100}, {0, 0.25f, 1, 0.5f}}));

TEST(ImageScaling, NineSliceKeepsCornersAndShrinksThemInSmallBoxes) {
    // 40 x 40 texels, 10 px insets, into 100 x 60: corners 10 x 10, centre 80 x 40.
    ImageQuads quads = ComputeImageQuads({0, 0, 100, 60}, {40, 40}, {0, 0, 1, 1}, ScaleMode::Fit, {10, 10, 10, 10});
    // Quads run row by row: 0 is the top left corner, 4 the centre, 8 the bottom right. With
    // insets the whole box is filled even under Fit, and a corner covers 10/40 = 0.25 of the
    // texture.
    ASSERT_EQ(quads.count, 9);
    ExpectRect(quads.quads[0].destination, {0, 0, 10, 10});
    ExpectRect(quads.quads[0].uv, {0, 0, 0.25f, 0.25f});
    ExpectRect(quads.quads[4].destination, {10, 10, 80, 40});
    ExpectRect(quads.quads[4].uv, {0.25f, 0.25f, 0.5f, 0.5f});
    ExpectRect(quads.quads[8].destination, {90, 50, 10, 10});
    // A box 10 wide leaves no room between the corners: they share it and the middle column goes.
    quads = ComputeImageQuads({0, 0, 10, 60}, {40, 40}, {0, 0, 1, 1}, ScaleMode::Stretch, {10, 10, 10, 10});
    // Insets of 10 + 10 exceed the width of 10, so each shrinks to 5; the height of 60 has room
    // and keeps 10. Two columns by three rows remain.
    ASSERT_EQ(quads.count, 6);
    ExpectRect(quads.quads[0].destination, {0, 0, 5, 10});
    ExpectRect(quads.quads[1].destination, {5, 0, 5, 10});
}

TEST(Image, TakesItsRegionsSizeUnlessSizedAndKeepsTheAspectForOneSide) {
    testing::ControlsPanel ui;
    // Keeps the root from stretching the image, so its own size shows.
    ui.Root().Style().SetAlignItems(Align::FlexStart);
    auto texture = std::make_shared<Texture>(64, 32, std::vector<std::uint8_t>(64 * 32 * 4));
    auto& image = ui.Root().Create<Image>();
    image.SetTexture(texture);
    ui.Step();
    ExpectRect(image.LayoutRect(), {0, 0, 64, 32});
    image.SetUv({0, 0, 0.5f, 1});
    ui.Step();
    ExpectRect(image.LayoutRect(), {0, 0, 32, 32});
    // The region is now 32 x 32, so a width of 64 gives a height of 64.
    image.Style().SetWidth(64);
    ui.Step();
    ExpectRect(image.LayoutRect(), {0, 0, 64, 64});
    // Unstretched in a narrower space it keeps its region's size and overflows, as a picture does.
    image.Style().Set("width", "auto");
    ui.Root().Style().SetWidth(20);
    ui.Step();
    ExpectRect(image.LayoutRect(), {0, 0, 32, 32});
}

}  // namespace
}  // namespace quorvel::ui
