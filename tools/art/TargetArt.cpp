#include "art/TargetArt.h"

#include <string>

#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

constexpr int Scale = 2;

using palette::Edge;
using palette::Gold;
using palette::GoldDeep;
using palette::Night;

// The plate behind the portrait, name, level, race, element and the two bars; the code places those parts at
// the same pixels.
void DrawFrame(Painter& painter) {
    FillRounded(painter, {1, 1, 192, 74}, 10, Rgb(27, 35, 52, 0.94f));
    FillRounded(painter, {3, 3, 188, 34}, 8, Rgb(44, 56, 80, 0.35f));
    StrokeRounded(painter, {1, 1, 192, 74}, 10, GoldDeep, 2);
    StrokeRounded(painter, {3.5f, 3.5f, 187, 69}, 8, Rgb(232, 181, 74, 0.22f), 1);
    // The portrait's round well in a gold ring.
    FillCircle(painter, {42, 37}, 28, Night);
    StrokeCircle(painter, {42, 37}, 28, Gold, 2);
    // The name's band and its rule.
    FillRounded(painter, {72, 5, 116, 18}, 5, Rgb(14, 19, 30, 0.8f));
    StrokeLine(painter, {76, 25}, {184, 25}, Rgb(168, 118, 30, 0.7f), 1);
    // Wells of the race and element icons, and the troughs of the bars.
    FillRounded(painter, {150, 28, 16, 16}, 3, Night);
    FillRounded(painter, {168, 28, 16, 16}, 3, Night);
    for (const float y : {45.0f, 56.0f}) {
        FillRounded(painter, {77, y, 107, 10}, 4, Night);
        StrokeRounded(painter, {77, y, 107, 10}, 4, Edge, 1);
    }
}

// A bar fill: a lit top edge over the colour, darker towards the bottom.
void DrawBar(Painter& painter, Color color) {
    VerticalGradient(painter, {0, 0, 105, 8}, {{0, Shade(color, 1.45f)}, {0.35f, color}, {1, Shade(color, 0.55f)}});
}

}  // namespace

void WriteTargetArt(const std::filesystem::path& folder) {
    const std::filesystem::path art = folder / "Target";
    WritePicture({194, 76}, Scale, art / "frame.png", DrawFrame);
    const std::pair<const char*, Color> bars[] = {
        {"hp-green", Rgb(72, 182, 84)},
        {"hp-yellow", Rgb(226, 184, 52)},
        {"hp-red", Rgb(212, 64, 52)},
        {"mp", Rgb(62, 122, 222)},
    };
    for (const auto& [name, barColor] : bars) {
        WritePicture({105, 8}, Scale, art / (std::string(name) + ".png"),
                     [color = barColor](Painter& p) { DrawBar(p, color); });
    }
}

}  // namespace quorvel::art
