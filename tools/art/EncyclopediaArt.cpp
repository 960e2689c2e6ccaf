/*
 * Paints a few fixed pictures in code and one picture per generated map, and saves them as PNG
 * files. WriteEncyclopediaArt creates the folders, then hands WritePicture a size, a path and a
 * draw function for each file. The draw functions keep no state between calls and paint back to
 * front, so later shapes cover earlier ones. The four emblems share one round ground through
 * Badge, while DrawMap reads the walk grid of a map generated just before.
 */
#include "art/EncyclopediaArt.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "art/ArtKit.h"
#include "mapgen/MapGenerator.h"

namespace quorvel::art {
namespace {

using namespace palette;

constexpr int Scale = 2;
// Map pictures keep one pixel per cell at this many pixels.
constexpr int MapPictureSize = 256;

// A sunken slate pane with a faint gold rim; stretched over panes of any size, so it stays plain.
void DrawPane(Painter& painter) {
    painter.BeginPath();
    painter.RoundedRectangle({0, 0, 120, 120}, 10);
    // The gradient runs between Save and Restore, so no painter state it changes carries over to
    // the rim stroked afterwards.
    painter.Save();
    VerticalGradient(painter, {0, 0, 120, 120}, {{0, Rgb(14, 20, 32, 0.92f)}, {1, Rgb(10, 14, 23, 0.92f)}});
    painter.Restore();
    StrokeRounded(painter, {1, 1, 118, 118}, 9, Rgb(52, 66, 97, 0.9f), 1.5f);
}

void DrawTab(Painter& painter, bool selected) {
    const Rect r{1, 1, 198, 44};
    painter.BeginPath();
    painter.RoundedRectangle(r, 10);
    painter.Save();
    if (selected) {
        VerticalGradient(painter, r, {{0, Rgb(120, 84, 26)}, {1, Rgb(70, 48, 14)}});
    } else {
        VerticalGradient(painter, r, {{0, Rgb(36, 46, 66)}, {1, Rgb(22, 29, 43)}});
    }
    painter.Restore();
    StrokeRounded(painter, r, 10, selected ? Gold : Rgb(52, 66, 97), selected ? 2 : 1.5f);
}

// A gold pin with a dark core, pointing at its cell's middle.
void DrawSpawnMarker(Painter& painter) {
    Glow(painter, {8, 8}, {8, 8}, Rgb(255, 210, 122, 0.55f));
    painter.BeginPath();
    painter.Circle({8, 8}, 4.6f);
    painter.Fill(Rgb(210, 84, 60));
    painter.BeginPath();
    painter.Circle({8, 8}, 4.6f);
    painter.Stroke(Rgb(255, 236, 200), {.width = 1.2f});
}

// Skill kinds on a round gold-rimmed badge: 0 a blade (basic attack), 1 an arrow (ranged), 2 a flame (magic),
// 3 a shield (support).
void Badge(Painter& painter, Color base, const std::function<void()>& emblem) {
    // The lighter disc sits 4 units higher than the dark one, so a dark crescent stays below it:
    // the light disc ends at y 41, the dark one at y 50. At the top the light disc starts at y 3,
    // under the rim, which covers 1.9 to 4.1 there.
    painter.BeginPath();
    painter.Circle({26, 26}, 24);
    painter.Fill(Shade(base, 0.6f));
    painter.BeginPath();
    painter.Circle({26, 22}, 19);
    painter.Fill(base);
    Glow(painter, {26, 16}, {16, 12}, Rgb(255, 255, 255, 0.18f));
    painter.BeginPath();
    painter.Circle({26, 26}, 23);
    painter.Stroke(Gold, {.width = 2.2f});
    // Runs last, so the emblem lies over the rim. The blade relies on this: the corner of its grip
    // at (10, 42) is about 22.6 from the middle, where the rim covers 21.9 to 24.1.
    emblem();
}

void DrawBlade(Painter& painter) {
    Badge(painter, Rgb(120, 40, 36), [&] {
        painter.BeginPath();
        painter.Polygon(std::vector<Vec2>{{36, 12}, {40, 16}, {22, 34}, {18, 30}});
        painter.Fill(Ink);
        painter.BeginPath();
        painter.Polygon(std::vector<Vec2>{{14, 30}, {22, 38}, {20, 40}, {12, 32}});
        painter.Fill(Gold);
        painter.BeginPath();
        painter.Polygon(std::vector<Vec2>{{16, 36}, {18, 38}, {12, 44}, {10, 42}});
        painter.Fill(GoldDeep);
    });
}

void DrawArrow(Painter& painter) {
    Badge(painter, Rgb(40, 92, 60), [&] {
        painter.BeginPath();
        painter.MoveTo({14, 38});
        painter.LineTo({36, 16});
        painter.Stroke(Ink, {.width = 3, .cap = ui::LineCap::Round});
        painter.BeginPath();
        painter.Polygon(std::vector<Vec2>{{40, 12}, {38, 24}, {28, 14}});
        painter.Fill(Ink);
        painter.BeginPath();
        painter.Polygon(std::vector<Vec2>{{12, 34}, {18, 40}, {12, 42}, {10, 40}});
        painter.Fill(Gold);
    });
}

void DrawFlame(Painter& painter) {
    Badge(painter, Rgb(52, 48, 120), [&] {
        // Two nested teardrops, the smaller painted over the larger. The outer bottom curve sinks
        // from y 36 by three quarters of 6, to 40.5, and the inner one by three quarters of 3, to
        // 38.25, so an orange border is left.
        painter.BeginPath();
        painter.MoveTo({26, 10});
        painter.BezierCurveTo({34, 20}, {38, 28}, {34, 36});
        painter.BezierCurveTo({31, 42}, {21, 42}, {18, 36});
        painter.BezierCurveTo({15, 29}, {20, 22}, {26, 10});
        painter.ClosePath();
        painter.Fill(Rgb(255, 150, 70));
        painter.BeginPath();
        painter.MoveTo({26, 22});
        painter.BezierCurveTo({30, 28}, {31, 33}, {29, 36});
        painter.BezierCurveTo({27, 39}, {24, 39}, {22, 36});
        painter.BezierCurveTo({21, 32}, {23, 28}, {26, 22});
        painter.ClosePath();
        painter.Fill(Rgb(255, 230, 150));
    });
}

void DrawShield(Painter& painter) {
    Badge(painter, Rgb(40, 70, 110), [&] {
        painter.BeginPath();
        painter.MoveTo({26, 11});
        painter.LineTo({38, 16});
        painter.BezierCurveTo({38, 30}, {33, 37}, {26, 42});
        painter.BezierCurveTo({19, 37}, {14, 30}, {14, 16});
        painter.ClosePath();
        painter.Fill(Rgb(200, 210, 226));
        painter.BeginPath();
        painter.MoveTo({26, 16});
        painter.LineTo({26, 37});
        painter.Stroke(Gold, {.width = 2.4f});
    });
}

// A map seen from above: open ground green, blocked cells dark.
void DrawMap(Painter& painter, const mapgen::GeneratedMap& map) {
    // Stretched to the square, as the pins are placed in percent of each side.
    const float cellWidth = static_cast<float>(MapPictureSize) / static_cast<float>(map.width);
    // Each side has its own scale, so a map of 80 × 64 cells gets cells of 3.2 × 4. If either side
    // is zero, the loops below don't run and only the background is painted.
    const float cellHeight = static_cast<float>(MapPictureSize) / static_cast<float>(map.height);
    FillRounded(painter, {0, 0, float(MapPictureSize), float(MapPictureSize)}, 0, Rgb(18, 26, 22));
    for (std::int32_t y = 0; y < map.height; ++y) {
        for (std::int32_t x = 0; x < map.width; ++x) {
            // The cells start at entry 4 of the grid and run row by row, so on a map 80 cells wide
            // cell (3, 2) is entry 4 + 3 + 2 × 80 = 167. The grid must hold 4 + width × height
            // entries. Only bit 0 is read, and when set it means blocked.
            const auto flags = static_cast<unsigned char>(map.grid[4 + static_cast<std::size_t>(x + y * map.width)]);
            const bool open = (flags & 1) == 0;
            // A gentle checker keeps the ground from reading as a flat sheet.
            const float tint = ((x / 4 + y / 4) % 2 == 0) ? 1.0f : 0.92f;
            painter.BeginPath();
            // Cells with fractional sides, such as 3.2, meet inside a pixel, where smoothed edges
            // could let the background through as thin lines. The extra 0.05 makes each cell reach
            // slightly over the next.
            painter.Rectangle({x * cellWidth, y * cellHeight, cellWidth + 0.05f, cellHeight + 0.05f});
            painter.Fill(open ? Shade(Rgb(96, 142, 78), tint) : Rgb(44, 52, 48));
        }
    }
}

}  // namespace

void WriteEncyclopediaArt(const std::filesystem::path& folder) {
    const std::filesystem::path friends = folder / "Friends";
    const std::filesystem::path encyclopedia = folder / "Encyclopedia";
    std::filesystem::create_directories(friends);
    std::filesystem::create_directories(encyclopedia / "Maps");
    WritePicture({120, 120}, Scale, friends / "pane.png", DrawPane);
    WritePicture({200, 46}, Scale, friends / "tab.png", [](Painter& p) { DrawTab(p, false); });
    WritePicture({200, 46}, Scale, friends / "tab-selected.png", [](Painter& p) { DrawTab(p, true); });
    WritePicture({16, 16}, Scale, encyclopedia / "spawn-marker.png", DrawSpawnMarker);
    WritePicture({52, 52}, Scale, encyclopedia / "5154.png", DrawBlade);
    WritePicture({52, 52}, Scale, encyclopedia / "5109.png", DrawArrow);
    WritePicture({52, 52}, Scale, encyclopedia / "5124.png", DrawFlame);
    WritePicture({52, 52}, Scale, encyclopedia / "5122.png", DrawShield);
    for (std::int32_t id : mapgen::MapIds()) {
        const mapgen::GeneratedMap map = mapgen::GenerateMap(id);
        // The lambda borrows map, which lives until the end of this pass, so the picture has to be
        // drawn before WritePicture returns.
        WritePicture(MapPictureSize, encyclopedia / "Maps" / (std::to_string(id) + ".png"),
                     [&map](Painter& p) { DrawMap(p, map); });
    }
}

}  // namespace quorvel::art
