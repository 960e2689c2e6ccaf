#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/render/HeadlessGlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextEngine.h"
#include "support/FixturePage.h"
#include "support/RenderSupport.h"

namespace quorvel {

namespace {

using ui::Color;
using ui::Rect;

Rgba8 Opaque(Color c) {
    auto q = [](float v) { return static_cast<std::uint8_t>(v * 255 + 0.5f); };
    return {q(c.r), q(c.g), q(c.b), 255};
}

Color Over(Color top, Color bottom) {
    auto mix = [&](float t, float b) { return t * top.a + b * (1 - top.a); };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), 1};
}

auto Near(Rgba8 expected) {
    return NearColor(expected, 3);
}

// The fixture page rendered headless at a screen size, the way the desktop runtime renders a frame.
class FixturePageSnapshotTest : public ::testing::TestWithParam<float> {
protected:
    Snapshot Render() {
        float scale = GetParam();
        int width = static_cast<int>(1280 * scale), height = static_cast<int>(720 * scale);
        OffscreenTarget target(width, height);
        ui::Panel panel({float(width), float(height)});
        panel.SetTextEngine(&text_);
        FixturePage page(panel);
        panel.Update(0);
        ui::DrawList list;
        panel.BuildDrawList(list);
        renderer_.RenderFrame(target.Target(), list, panel.Scale(), {0, 0, 0, 1});
        Snapshot shot = Snapshot::Capture(target.Target());
        auto file = std::filesystem::path(::testing::TempDir()) /
                    ("fixture-page-" + std::to_string(width) + "x" + std::to_string(height) + ".png");
        shot.SavePng(file.string());
        std::cout << "fixture page snapshot: " << file.string() << "\n";
        return shot;
    }

    // Framebuffer pixel at a panel point.
    Rgba8 At(const Snapshot& shot, float x, float y) {
        return shot.At(static_cast<int>(x * GetParam()), static_cast<int>(y * GetParam()));
    }

    // How many pixels of a panel rectangle are close to white: text drawn there.
    int WhitePixels(const Snapshot& shot, const Rect& r) {
        int count = 0;
        for (int y = int(r.y * GetParam()); y < int(r.Bottom() * GetParam()); ++y) {
            for (int x = int(r.x * GetParam()); x < int(r.Right() * GetParam()); ++x) {
                Rgba8 p = shot.At(x, y);
                count += p.r > 220 && p.g > 220 && p.b > 220;
            }
        }
        return count;
    }

    HeadlessGlContext& context_ = SharedGlContext();
    ui::TextEngine text_;
    Renderer renderer_;
};

TEST_P(FixturePageSnapshotTest, EveryKindOfContentIsWhereThePageSays) {
    Snapshot shot = Render();
    const Rgba8 page = Opaque(FixturePage::Page);

    EXPECT_THAT(At(shot, 640, 450), Near(page));
    EXPECT_THAT(At(shot, 1200, 40), Near(Opaque(FixturePage::Header)));
    EXPECT_GT(WhitePixels(shot, FixturePage::TitleRect), 200) << "title text";
    EXPECT_EQ(WhitePixels(shot, {700, 10, 400, 60}), 0) << "header beside the title";

    EXPECT_THAT(At(shot, 104, 204), Near(Opaque(FixturePage::ButtonFill)));
    EXPECT_GT(WhitePixels(shot, FixturePage::ButtonRect), 100) << "button label";

    // Image quadrants, sampled near the corners where filtering cannot mix them.
    EXPECT_THAT(At(shot, 404, 204), Near((Rgba8{255, 0, 0, 255})));
    EXPECT_THAT(At(shot, 523, 204), Near((Rgba8{0, 255, 0, 255})));
    EXPECT_THAT(At(shot, 404, 323), Near((Rgba8{0, 0, 255, 255})));
    EXPECT_THAT(At(shot, 523, 323), Near((Rgba8{255, 255, 255, 255})));

    // Painter circle of radius 80 at (700, 300).
    EXPECT_THAT(At(shot, 700, 300), Near(Opaque(FixturePage::Circle)));
    EXPECT_THAT(At(shot, 775, 300), Near(Opaque(FixturePage::Circle)));
    EXPECT_THAT(At(shot, 700, 226), Near(Opaque(FixturePage::Circle)));
    EXPECT_THAT(At(shot, 786, 300), Near(page));
    EXPECT_THAT(At(shot, 610, 210), Near(page));

    // The overflowing child shows only inside its clipping parent.
    EXPECT_THAT(At(shot, 904, 204), Near(Opaque(FixturePage::Overflowing)));
    EXPECT_THAT(At(shot, 1095, 395), Near(Opaque(FixturePage::Overflowing)));
    EXPECT_THAT(At(shot, 895, 300), Near(page));
    EXPECT_THAT(At(shot, 1000, 195), Near(page));
    EXPECT_THAT(At(shot, 1105, 300), Near(page));
    EXPECT_THAT(At(shot, 1000, 405), Near(page));

    // Half-transparent white over the page.
    EXPECT_THAT(At(shot, 250, 550), Near(Opaque(Over(FixturePage::Veil, FixturePage::Page))));
}

TEST_P(FixturePageSnapshotTest, ScrollViewShowsItsContentAtTheOffsetClippedWithItsScroller) {
    Snapshot shot = Render();
    const Rgba8 page = Opaque(FixturePage::Page);
    const Rect& view = FixturePage::ScrollRect;
    const Rgba8 content = Opaque(FixturePage::ScrollContent), marker = Opaque(FixturePage::ScrollMarker);
    // The marker band moved up by the offset, with content above and below it.
    float markerTop = view.y + FixturePage::MarkerRect.y - FixturePage::ScrollOffset;
    float x = view.x + 50;
    EXPECT_THAT(At(shot, x, markerTop + 4), Near(marker));
    EXPECT_THAT(At(shot, x, markerTop + FixturePage::MarkerRect.height - 4), Near(marker));
    EXPECT_THAT(At(shot, x, markerTop - 4), Near(content));
    EXPECT_THAT(At(shot, x, markerTop + FixturePage::MarkerRect.height + 4), Near(content));
    EXPECT_THAT(At(shot, x, view.y + 4), Near(content));
    EXPECT_THAT(At(shot, x, view.Bottom() - 4), Near(content));
    // Content scrolled above the view and the part still below it are clipped.
    EXPECT_THAT(At(shot, x, view.y - 20), Near(page));
    EXPECT_THAT(At(shot, x, view.Bottom() + 20), Near(page));
    // The scroller: a thumb a third of the track long (200 of 600), a quarter down (150 of 600).
    float scrollerX = view.Right() - FixturePage::ScrollerWidth / 2;
    const Rgba8 track = Opaque(FixturePage::ScrollerTrack), thumb = Opaque(FixturePage::ScrollerThumb);
    EXPECT_THAT(At(shot, scrollerX, view.y + 4), Near(track));
    EXPECT_THAT(At(shot, scrollerX, view.y + 54), Near(thumb));
    EXPECT_THAT(At(shot, scrollerX, view.y + 112), Near(thumb));
    EXPECT_THAT(At(shot, scrollerX, view.y + 121), Near(track));
    EXPECT_THAT(At(shot, scrollerX, view.Bottom() - 4), Near(track));
    EXPECT_THAT(At(shot, view.Right() + 4, view.y + 80), Near(page));
}

// 1280 x 720 is the reference resolution (panel scale 1); 1920 x 1080 scales every panel pixel by 1.5.
INSTANTIATE_TEST_SUITE_P(Screens, FixturePageSnapshotTest, ::testing::Values(1.0f, 1.5f),
                         [](const auto& info) { return info.param == 1.0f ? "Reference" : "Scaled"; });

}  // namespace
}  // namespace quorvel
