/*
 * Draws the pieces of an item window, from the large frame down to a tiny padlock, and saves them
 * as separate PNG files. Each piece has a drawing function that works in its own unit square or
 * rectangle, starting at (0, 0). WriteInventoryArt lists name, size, scale and function in one
 * table and sends each row to WritePicture. A size in the table must therefore agree with the
 * coordinates used in its drawing function.
 */
#include "art/InventoryArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

using namespace palette;

// Pixels per drawing unit: the 305 × 440 frame becomes 610 × 880 pixels.
constexpr int Scale = 2;
// The tiny padlock needs more pixels to stay a padlock on a phone.
constexpr int PadlockScale = 4;

// Rims the close button at rest, while EmberDeep fills it when pressed.
const Color Ember = Rgb(210, 84, 60);
const Color EmberDeep = Rgb(142, 45, 31);

// The window: a slate panel in a gold rim, with wells behind the title, the grid, the tabs and the gold row.
void DrawFrame(Painter& painter) {
    const Rect whole{0, 0, 305, 440};
    painter.BeginPath();
    painter.RoundedRectangle(whole, 12);
    painter.Save();
    VerticalGradient(painter, {1, 1, 303, 438}, {{0, Rgb(36, 46, 66)}, {0.5f, Rgb(27, 35, 52)}, {1, Rgb(20, 26, 39)}});
    painter.Restore();
    // The rim is 2 wide and centred 1 unit in, so its outer side just meets the picture's edge.
    // The faint second line inside it gives the rim depth.
    StrokeRounded(painter, {1, 1, 303, 438}, 12, GoldDeep, 2);
    StrokeRounded(painter, {3.5f, 3.5f, 298, 433}, 10, Rgb(232, 181, 74, 0.25f), 1);
    // Title band with its gold rule.
    FillRounded(painter, {5, 5, 295, 25}, 7, Rgb(14, 19, 30, 0.85f));
    StrokeLine(painter, {14, 34}, {291, 34}, Rgb(168, 118, 30, 0.8f), 1.2f);
    // The grid's well and the tabs' column.
    FillRounded(painter, {17, 57, 243, 350}, 6, Night);
    // The grid's well ends at x 260 and y 407. The tab column starts at x 262 and the bottom row's
    // rule lies at y 408, so moving one of these areas affects its neighbours.
    StrokeRounded(painter, {17, 57, 243, 350}, 6, Edge, 1.2f);
    FillRounded(painter, {262, 54, 33, 332}, 6, Rgb(14, 20, 32));
    StrokeRounded(painter, {262, 54, 33, 332}, 6, Rgb(52, 66, 97, 0.7f), 1);
    // The bottom row: knapsack, gold and its coins.
    FillRounded(painter, {5, 409, 295, 26}, 7, Rgb(14, 19, 30, 0.85f));
    StrokeLine(painter, {14, 408}, {291, 408}, Rgb(168, 118, 30, 0.6f), 1);
    // Corner studs.
    for (const Vec2 at : {Vec2{10, 44}, Vec2{295, 44}, Vec2{10, 398}, Vec2{295, 398}}) {
        // Each stud gets a fresh path; otherwise a later fill would paint the earlier studs again.
        // The right ones mirror the left: 305 - 10 = 295.
        painter.BeginPath();
        painter.Circle(at, 2.2f);
        painter.Fill(Gold);
    }
}

// Both looks share one geometry, so swapping the pictures does not shift the button. Pressing
// changes the fill and rim and shortens the cross.
void DrawClose(Painter& painter, bool pressed) {
    painter.BeginPath();
    painter.Circle({13, 13}, 11.5f);
    painter.Fill(pressed ? EmberDeep : Rgb(58, 31, 28));
    painter.BeginPath();
    painter.Circle({13, 13}, 11.5f);
    painter.Stroke(pressed ? Gold : Ember, {.width = 1.6f});
    // Half the cross's width: it spans 8.2 to 17.8 at rest and 8.8 to 17.2 when pressed, around
    // the centre at 13.
    const float arm = pressed ? 4.2f : 4.8f;
    StrokeLine(painter, {13 - arm, 13 - arm}, {13 + arm, 13 + arm}, Ink, 2.4f);
    StrokeLine(painter, {13 + arm, 13 - arm}, {13 - arm, 13 + arm}, Ink, 2.4f);
}

void DrawTab(Painter& painter, bool selected) {
    const Rect rect{1.5f, 1.5f, 26, 104};
    painter.BeginPath();
    painter.RoundedRectangle(rect, 6);
    painter.Fill(selected ? Rgb(45, 56, 84) : Rgb(24, 31, 47));
    // The glow goes between fill and rim, so the rim keeps its full colour. Its centre (14.5,
    // 53.5) is the middle of the tab's rectangle.
    if (selected) {
        painter.Save();
        Glow(painter, {14.5f, 53.5f}, {18, 52}, Rgb(232, 181, 74, 0.22f));
        painter.Restore();
    }
    StrokeRounded(painter, rect, 6, selected ? Gold : Edge, selected ? 2 : 1.4f);
}

// The bag pictures, 13 × 43: a sword for the equipment, a potion for the main bag, three gems for the rest.
void DrawEquipment(Painter& painter) {
    painter.BeginPath();
    // The sword stands point up, and the parts follow downwards: the blade ends at y 29 where the
    // guard begins, the grip runs from 32 to 39, and the pommel ends at 42.5 of 43.
    painter.Polygon(std::vector<Vec2>{{6.5f, 1}, {9, 5}, {9, 29}, {4, 29}, {4, 5}});
    painter.Fill(Rgb(223, 230, 240));
    StrokeLine(painter, {6.5f, 5}, {6.5f, 28}, Rgb(150, 162, 180), 0.8f);
    FillRounded(painter, {1, 29, 11, 3}, 1.2f, Gold);
    FillRounded(painter, {5, 32, 3, 7}, 1, Rgb(122, 78, 44));
    painter.BeginPath();
    painter.Circle({6.5f, 40.5f}, 2);
    painter.Fill(Gold);
}

void DrawMain(Painter& painter) {
    FillRounded(painter, {4.5f, 8, 4, 3}, 0.8f, Rgb(176, 128, 78));
    FillRounded(painter, {5, 11, 3, 9}, 0.8f, Rgb(190, 215, 235, 0.9f));
    painter.BeginPath();
    painter.Circle({6.5f, 28}, 6);
    painter.Fill(Rgb(190, 215, 235, 0.9f));
    painter.BeginPath();
    // y grows downwards, so the arc from just past 0 to just short of Pi runs through the bottom
    // of the flask. Closing it draws a straight chord at about y 28.7, the liquid's surface.
    // Radius 5 inside the glass of 6 leaves a wall of 1 unit.
    painter.Arc({6.5f, 28}, 5, 0.15f, Pi - 0.15f);
    painter.ClosePath();
    painter.Fill(Rgb(214, 58, 72));
    painter.BeginPath();
    painter.Circle({4.5f, 25.5f}, 1.2f);
    painter.Fill(Rgb(255, 255, 255, 0.8f));
    StrokeLine(painter, {6.5f, 2}, {6.5f, 5}, GoldBright, 0.9f);
    StrokeLine(painter, {5, 3.5f}, {8, 3.5f}, GoldBright, 0.9f);
}

void DrawEtc(Painter& painter) {
    const Color gems[] = {Rgb(76, 195, 138), Rgb(90, 140, 230), Rgb(232, 160, 60)};
    for (int i = 0; i < 3; ++i) {
        // The centres fall at y 8, 21.5 and 35. With a half height of 5.5, the gems stay 2.5 units
        // apart and the last ends at 40.5 of 43.
        const float y = 8 + 13.5f * float(i);
        painter.BeginPath();
        painter.Polygon(std::vector<Vec2>{{6.5f, y - 5.5f}, {11.5f, y}, {6.5f, y + 5.5f}, {1.5f, y}});
        painter.Fill(gems[i]);
        painter.BeginPath();
        // A pale triangle over the upper right quarter makes one facet catch the light.
        painter.Polygon(std::vector<Vec2>{{6.5f, y - 5.5f}, {11.5f, y}, {6.5f, y}});
        painter.Fill(Rgb(255, 255, 255, 0.3f));
    }
}

void DrawSlot(Painter& painter) {
    const Rect rect{1, 1, 42, 42};
    painter.BeginPath();
    painter.RoundedRectangle(rect, 5);
    painter.Save();
    VerticalGradient(painter, rect, {{0, Rgb(30, 39, 58)}, {1, Rgb(17, 23, 35)}});
    painter.Restore();
    StrokeRounded(painter, rect, 5, Rgb(44, 56, 83), 1);
    // A faint line just below the top edge makes the cell look bevelled.
    StrokeLine(painter, {6, 2.2f}, {38, 2.2f}, Rgb(255, 255, 255, 0.08f), 1);
}

void DrawPadlock(Painter& painter) {
    painter.BeginPath();
    // From Pi to 2 × Pi the arc passes over the top and forms the shackle. Its ends at y 4.5 lie
    // below the body's top at 4.3, so the body, drawn next, covers them.
    painter.Arc({4, 4.5f}, 2.3f, Pi, 2 * Pi);
    painter.Stroke(Rgb(230, 230, 236), {.width = 1.2f});
    FillRounded(painter, {0.6f, 4.3f, 6.8f, 5.3f}, 1, Gold);
    StrokeRounded(painter, {0.6f, 4.3f, 6.8f, 5.3f}, 1, GoldDeep, 0.5f);
    painter.BeginPath();
    painter.Circle({4, 6.5f}, 0.9f);
    painter.Fill(Rgb(60, 40, 12));
}

void DrawGoldField(Painter& painter) {
    const Rect rect{1, 1, 146, 16};
    // The corner radius is half the height of 16, which turns the field's ends into half circles.
    FillRounded(painter, rect, 8, Night);
    StrokeRounded(painter, rect, 8, GoldDeep, 1.2f);
    StrokeLine(painter, {8, 3}, {140, 3}, Rgb(232, 181, 74, 0.15f), 1);
}

void DrawCoins(Painter& painter) {
    // The centres are 6.5 units apart across but the coins are 10 wide, so they overlap. Each coin
    // is finished before the next, which lets the later one cover its neighbour's rim.
    for (const Vec2 at : {Vec2{7, 7.5f}, Vec2{13.5f, 5.5f}, Vec2{20, 7.5f}}) {
        painter.BeginPath();
        painter.Circle(at, 5);
        painter.Fill(Gold);
        painter.BeginPath();
        painter.Circle(at, 5);
        painter.Stroke(GoldDeep, {.width = 0.9f});
        painter.BeginPath();
        painter.Circle(at, 2.6f);
        painter.Stroke(GoldBright, {.width = 0.7f});
    }
}

}  // namespace

void WriteInventoryArt(const std::filesystem::path& folder) {
    const std::filesystem::path art = folder / "Items/Inventory";
    struct Picture {
        const char* name;
        Vec2 units;
        // Pixels per unit, set per row because the padlock is finer: 8 × 10 units at 4 give 32 ×
        // 40 pixels.
        int scale;
        // Holds plain functions as well as the lambdas that fix the pressed or selected flag.
        std::function<void(Painter&)> draw;
    };
    const Picture pictures[] = {
        {"frame", {305, 440}, Scale, DrawFrame},
        {"close", {26, 26}, Scale, [](Painter& p) { DrawClose(p, false); }},
        {"close-pressed", {26, 26}, Scale, [](Painter& p) { DrawClose(p, true); }},
        {"tab", {29, 107}, Scale, [](Painter& p) { DrawTab(p, false); }},
        {"tab-selected", {29, 107}, Scale, [](Painter& p) { DrawTab(p, true); }},
        {"equipment", {13, 43}, Scale, DrawEquipment},
        {"main", {13, 43}, Scale, DrawMain},
        {"etc", {13, 43}, Scale, DrawEtc},
        {"slot", {44, 44}, Scale, DrawSlot},
        {"padlock", {8, 10}, PadlockScale, DrawPadlock},
        {"gold", {148, 18}, Scale, DrawGoldField},
        {"gold-caption", {27, 13}, Scale, DrawCoins},
    };
    // The name becomes the file name, so two rows with the same name would write to the same path.
    for (const Picture& picture : pictures) {
        WritePicture(picture.units, picture.scale, art / (std::string(picture.name) + ".png"), picture.draw);
    }
}

}  // namespace quorvel::art
