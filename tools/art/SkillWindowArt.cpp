/*
 * Paints a window frame, a tab in two states and a cell, and writes them as PNG files. The
 * pictures stand in one table of name, size and draw function, and a single loop writes them, so a
 * new picture needs just a table row and its drawing.
 */
#include "art/SkillWindowArt.h"

#include <functional>
#include <string>

#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

using namespace palette;

// Pixels per drawing unit: the 96 × 96 frame becomes 192 × 192 pixels.
constexpr int Scale = 2;

// A slate panel in a gold rim with a title band; its 24-unit corners stay whole when the window stretches it.
void DrawFrame(Painter& painter) {
    // Inset by one unit so that the 2-unit rim, centred on this edge, runs from 0 to 2 and is not
    // cut off by the picture.
    const Rect rim{1, 1, 94, 94};
    painter.BeginPath();
    painter.RoundedRectangle(rim, 12);
    painter.Save();
    VerticalGradient(painter, rim, {{0, Rgb(36, 46, 66)}, {0.5f, Rgb(27, 35, 52)}, {1, Rgb(20, 26, 39)}});
    painter.Restore();
    StrokeRounded(painter, rim, 12, GoldDeep, 2);
    StrokeRounded(painter, {3.5f, 3.5f, 89, 89}, 10, Rgb(232, 181, 74, 0.25f), 1);
    // The studs reach at most 12.2 units in from the sides, well within the 24-unit corners, so
    // stretching leaves them round.
    for (const Vec2 at : {Vec2{10, 10}, Vec2{86, 10}, Vec2{10, 86}, Vec2{86, 86}}) {
        painter.BeginPath();
        painter.Circle(at, 2.2f);
        painter.Fill(Gold);
    }
}

void DrawTab(Painter& painter, bool selected) {
    const Rect rect{1.5f, 1.5f, 93, 33};
    painter.BeginPath();
    painter.RoundedRectangle(rect, 7);
    painter.Fill(selected ? Rgb(45, 56, 84) : Rgb(24, 31, 47));
    if (selected) {
        painter.Save();
        Glow(painter, {48, 18}, {46, 16}, Rgb(232, 181, 74, 0.22f));
        painter.Restore();
    }
    StrokeRounded(painter, rect, 7, selected ? Gold : Edge, selected ? 2 : 1.4f);
}

// The cell: a dark well with a light top edge, the icon drawn inside it.
void DrawSlot(Painter& painter) {
    const Rect rect{1, 1, 42, 42};
    painter.BeginPath();
    painter.RoundedRectangle(rect, 6);
    painter.Save();
    VerticalGradient(painter, rect, {{0, Rgb(34, 44, 66)}, {1, Rgb(17, 23, 35)}});
    painter.Restore();
    StrokeRounded(painter, rect, 6, Rgb(168, 118, 30, 0.7f), 1.2f);
    // The line spans exactly the straight part of the top edge: 1 + 6 = 7 to 43 - 6 = 37.
    StrokeLine(painter, {7, 2.4f}, {37, 2.4f}, Rgb(255, 255, 255, 0.1f), 1);
}

}  // namespace

void WriteSkillWindowArt(const std::filesystem::path& folder) {
    const std::filesystem::path art = folder / "Combat/SkillWindow";
    struct Picture {
        const char* name;
        Vec2 units;
        std::function<void(Painter&)> draw;
    };
    const Picture pictures[] = {
        {"frame", {96, 96}, DrawFrame},
        {"tab", {96, 36}, [](Painter& p) { DrawTab(p, false); }},
        {"tab-selected", {96, 36}, [](Painter& p) { DrawTab(p, true); }},
        {"slot", {44, 44}, DrawSlot},
    };
    for (const Picture& picture : pictures) {
        WritePicture(picture.units, Scale, art / (std::string(picture.name) + ".png"), picture.draw);
    }
}

}  // namespace quorvel::art
