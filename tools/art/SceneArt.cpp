#include "art/SceneArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

using palette::Gold;
using palette::GoldBright;
using palette::GoldDeep;

// 533 x 200 units written at 2 pixels a unit: 1066 pixels wide, so that a 16:9 screen, which stretches a slide
// across its width at its height x h / 600, keeps the picture's proportions.
constexpr Vec2 Slide{533, 200};

// 54 × 47: a gold arrowhead with a short shaft, pointing up, in a dark rim so it reads on grass and on snow.
void DrawArrow(Painter& painter) {
    const Vec2 points[] = {{27, 3}, {49, 27}, {35, 27}, {35, 44}, {19, 44}, {19, 27}, {5, 27}};
    painter.BeginPath();
    painter.Polygon(points);
    painter.Fill(Gold);
    painter.BeginPath();
    painter.Polygon(points);
    painter.Stroke(Rgb(46, 32, 10, 0.9f), {.width = 2.4f, .join = ui::LineJoin::Round});
    const Vec2 shine[] = {{27, 8}, {41, 24}, {27, 24}};
    painter.BeginPath();
    painter.Polygon(shine);
    painter.Fill(Rgb(255, 240, 190, 0.55f));
}

// Rolling hills: a wave line filled down to the bottom of the slide.
void Hills(Painter& painter, float base, float height, float seed, Color color) {
    painter.BeginPath();
    painter.MoveTo({0, Slide.y});
    for (float step = 0; step <= Slide.x + 7; step += 8) {
        const float x = std::min(step, Slide.x);
        const float u = x / Slide.x;
        painter.LineTo({x, base - height * (0.6f * std::sin(u * 4.3f + seed) + 0.4f * std::sin(u * 9.1f + seed * 1.7f))});
    }
    painter.LineTo({Slide.x, Slide.y});
    painter.ClosePath();
    painter.Fill(color);
}

void Stars(Painter& painter, std::uint32_t seed, float below) {
    std::uint32_t state = seed;
    auto random = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (state & 0xffffff) / float(0x1000000);
    };
    for (int i = 0; i < 90; ++i) {
        const Vec2 at{random() * Slide.x, random() * random() * below};
        FillCircle(painter, at, 0.6f + random(), Rgb(255, 246, 228, 0.3f + 0.6f * random()));
    }
}

void Lantern(Painter& painter, Vec2 foot, float height) {
    StrokeLine(painter, foot, {foot.x, foot.y - height}, Rgb(40, 30, 26), 2);
    const Vec2 light{foot.x, foot.y - height - 5};
    Glow(painter, light, {30, 30}, Rgb(255, 196, 110, 0.45f));
    FillRounded(painter, {light.x - 4, light.y - 5.5f, 8, 11}, 2, Rgb(255, 214, 140));
    StrokeRounded(painter, {light.x - 4, light.y - 5.5f, 8, 11}, 2, GoldDeep, 1);
}

// Slide 1: the Greenhill Field at night, a sea of lantern light under the stars.
void DrawField(Painter& painter) {
    VerticalGradient(painter, {0, 0, Slide.x, Slide.y},
                     {{0.0f, Rgb(10, 14, 36)}, {0.55f, Rgb(34, 44, 92)}, {0.8f, Rgb(72, 66, 110)}, {1.0f, Rgb(72, 66, 110)}});
    Stars(painter, 0x2545f491u, 110);
    Glow(painter, {420, 42}, {40, 40}, Rgb(230, 236, 255, 0.35f));
    FillCircle(painter, {420, 42}, 15, Rgb(242, 244, 255));
    Hills(painter, 140, 16, 0.5f, Rgb(30, 58, 56));
    Hills(painter, 164, 11, 2.2f, Rgb(22, 44, 40));
    const float lanterns[][3] = {{50, 172, 22}, {125, 162, 19}, {200, 176, 25}, {275, 165, 20},
                                 {345, 178, 26}, {420, 166, 19}, {490, 174, 22}};
    for (const auto& [x, y, h] : lanterns) Lantern(painter, {x, y}, h);
    Hills(painter, 196, 5, 4.0f, Rgb(14, 28, 26));
}

// Slide 2: the road out of the field at dawn, three travellers walking toward the hills.
void DrawTravellers(Painter& painter) {
    VerticalGradient(painter, {0, 0, Slide.x, Slide.y},
                     {{0.0f, Rgb(40, 44, 90)}, {0.45f, Rgb(150, 90, 110)}, {0.7f, Rgb(240, 170, 110)}, {1.0f, Rgb(240, 170, 110)}});
    Glow(painter, {266, 128}, {220, 70}, Rgb(255, 210, 150, 0.5f));
    Hills(painter, 132, 17, 1.1f, Rgb(110, 78, 102));
    Hills(painter, 150, 11, 3.3f, Rgb(70, 60, 80));
    // The road narrows toward the horizon.
    const Vec2 road[] = {{205, 200}, {325, 200}, {273, 146}, {260, 146}};
    painter.BeginPath();
    painter.Polygon(road);
    painter.Fill(Rgb(196, 150, 112));
    const float walkers[][2] = {{250, 188}, {280, 178}, {296, 166}};
    for (const auto& [x, y] : walkers) {
        const float s = (y - 136) / 52 * 0.6f;
        FillCircle(painter, {x, y - 40 * s}, 6 * s, Rgb(36, 28, 40));
        FillRounded(painter, {x - 7 * s, y - 34 * s, 14 * s, 30 * s}, 5 * s, Rgb(36, 28, 40));
        StrokeLine(painter, {x + 9 * s, y - 38 * s}, {x + 9 * s, y}, Rgb(36, 28, 40), 2 * s);
    }
    FillCircle(painter, {296, 140}, 2, GoldBright);
}

}  // namespace

void WriteSceneArt(const std::filesystem::path& folder) {
    WritePicture(Vec2{54, 47}, 1, folder / "Notices" / "dowsing-arrow.png", DrawArrow);
    WritePicture(Slide, 2, folder / "StoryScenes" / "1.png", DrawField);
    WritePicture(Slide, 2, folder / "StoryScenes" / "2.png", DrawTravellers);
}

}  // namespace quorvel::art
