/*
 * Paints a panel frame, a slot and four small icons from fixed coordinates and writes them into
 * one folder. The entry point pairs a size and a file name with a draw function, which the art kit
 * is handed to run. The draw functions keep no state, so the order of the pictures does not
 * matter, but within a picture later shapes cover earlier ones.
 */
#include "art/QuestArt.h"

#include <cmath>

#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

using palette::Edge;
using palette::Gold;
using palette::GoldBright;
using palette::GoldDeep;

// 120 × 120: a slate panel in a gold rim with a darker title band 49 pixels high; corners fit the 9-slice.
void DrawFrame(Painter& painter) {
    const Rect whole{0.5f, 0.5f, 119, 119};
    FillRounded(painter, whole, 14, Rgb(18, 24, 36, 0.96f));
    FillRounded(painter, {3, 3, 114, 44}, 11, Rgb(28, 37, 55));
    // The rule is centred at 47.5 and covers 46.75 to 48.25, just under the band, which ends at 3
    // + 44 = 47.
    StrokeLine(painter, {14, 47.5f}, {106, 47.5f}, Rgb(168, 118, 30, 0.9f), 1.5f);
    StrokeRounded(painter, whole, 14, GoldDeep, 2);
    StrokeRounded(painter, {3.5f, 3.5f, 113, 113}, 11, Rgb(232, 181, 74, 0.35f), 1);
}

// 52 × 52: a sunken well in a thin edge.
void DrawSlot(Painter& painter) {
    FillRounded(painter, {1, 1, 50, 50}, 8, Rgb(12, 16, 26));
    FillRounded(painter, {3, 3, 46, 20}, 6, Rgb(255, 255, 255, 0.04f));
    StrokeRounded(painter, {1, 1, 50, 50}, 8, Edge, 1.5f);
}

// 32 × 32 icons.
void DrawGold(Painter& painter) {
    // The darker coin goes first so that the bright one overlaps it.
    FillCircle(painter, {13, 19}, 10, GoldDeep);
    FillCircle(painter, {19, 13}, 10, Gold);
    StrokeCircle(painter, {19, 13}, 10, GoldDeep, 1.5f);
    StrokeCircle(painter, {19, 13}, 6, GoldBright, 1.5f);
}

// Ten corners 36 degrees apart, on the outer radius for even i and the inner for odd. The first
// angle is -90 degrees, which points up because y grows downward: with centre (16, 17) and outer
// 13 the path starts at (16, 4).
void Star(Painter& painter, Vec2 center, float outer, float inner, Color fill) {
    painter.BeginPath();
    for (int i = 0; i < 10; ++i) {
        const float angle = -Pi / 2 + static_cast<float>(i) * Pi / 5;
        const float radius = i % 2 == 0 ? outer : inner;
        const Vec2 point{center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
        if (i == 0) {
            painter.MoveTo(point);
        } else {
            painter.LineTo(point);
        }
    }
    painter.ClosePath();
    painter.Fill(fill);
}

void DrawXp(Painter& painter) {
    Glow(painter, {16, 16}, {15, 15}, Rgb(120, 190, 255, 0.5f));
    Star(painter, {16, 17}, 13, 5.5f, Rgb(150, 210, 255));
    Star(painter, {16, 17}, 7, 3, Rgb(235, 248, 255));
}

void DrawJobXp(Painter& painter) {
    // A hammer: a head across the top, a handle down to the corner.
    StrokeLine(painter, {12, 12}, {26, 26}, Rgb(150, 105, 60), 4);
    // Painted after the handle, whose upper end lies at this diamond's centre (12, 12), so the
    // handle shows only from about (16, 16) on.
    painter.BeginPath();
    painter.MoveTo({4, 12});
    painter.LineTo({12, 4});
    painter.LineTo({20, 12});
    painter.LineTo({12, 20});
    painter.ClosePath();
    painter.Fill(Rgb(76, 195, 138));
    StrokeCircle(painter, {12, 12}, 2, Rgb(220, 255, 235), 1.2f);
}

void DrawReputation(Painter& painter) {
    // A shield with a laurel stripe.
    painter.BeginPath();
    painter.MoveTo({16, 3});
    painter.LineTo({27, 7});
    painter.LineTo({26, 17});
    painter.LineTo({16, 29});
    painter.LineTo({6, 17});
    painter.LineTo({5, 7});
    painter.ClosePath();
    painter.Fill(Rgb(210, 84, 60));
    StrokeLine(painter, {16, 7}, {16, 25}, GoldBright, 2);
    StrokeLine(painter, {9, 12}, {23, 12}, GoldBright, 2);
}

}  // namespace

void WriteQuestArt(const std::filesystem::path& folder) {
    const std::filesystem::path art = folder / "Quest";
    // The sizes given here must agree with the coordinates written into the draw functions;
    // nothing scales a drawing to a changed size.
    WritePicture(Vec2{120, 120}, 1, art / "frame.png", DrawFrame);
    WritePicture(Vec2{52, 52}, 1, art / "slot.png", DrawSlot);
    WritePicture(32, art / "1088.png", DrawGold);
    WritePicture(32, art / "1089.png", DrawXp);
    WritePicture(32, art / "1090.png", DrawJobXp);
    WritePicture(32, art / "1091.png", DrawReputation);
}

}  // namespace quorvel::art
