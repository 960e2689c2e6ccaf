/*
 * Builds the art of one window from simple shapes and saves each piece as a PNG below Equipment.
 * WriteEquipmentArt goes through the pieces in turn and passes a state, slot or branch number to a
 * draw function through a small lambda. These numbers tie file names to shapes: slot-7.png holds
 * what DrawSlotShape paints for slot 7. DrawSlot puts the well beneath that shape and the rim over
 * it, and nothing is kept between two pictures.
 */
#include "art/EquipmentArt.h"

#include <cmath>
#include <string>

#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

// 160 × 120, stretched: a slate window in a gold rim.
void DrawFrame(Painter& painter) {
    const Rect whole{0.5f, 0.5f, 159, 119};
    VerticalGradient(painter, whole, {{0, Rgb(28, 36, 54)}, {1, Rgb(16, 21, 32)}});
    StrokeRounded(painter, whole, 12, palette::GoldDeep, 2);
    // The inner line sits 3 units inside the outer one on each side (159 − 6 = 153, 119 − 6 =
    // 113). Its corner radius is smaller by the same 3, which keeps the two curves parallel.
    StrokeRounded(painter, {3.5f, 3.5f, 153, 113}, 9, Rgb(232, 181, 74, 0.3f), 1);
}

// 120 × 120, stretched: the darker body under the tabs.
void DrawPane(Painter& painter) {
    FillRounded(painter, {0.5f, 0.5f, 119, 119}, 8, Rgb(12, 16, 25, 0.92f));
    StrokeRounded(painter, {0.5f, 0.5f, 119, 119}, 8, palette::Edge, 1);
}

void DrawTab(Painter& painter, bool selected) {
    const Rect tab{1, 1, 118, 32};
    FillRounded(painter, tab, 8, selected ? Rgb(58, 70, 98) : Rgb(30, 38, 56));
    if (selected) StrokeLine(painter, {12, 31}, {108, 31}, palette::GoldBright, 2);
    StrokeRounded(painter, tab, 8, selected ? palette::Gold : palette::Edge, 1.2f);
}

// What each of the 13 always-shown slots takes, as a faint outline in a 52 × 52 well.
void DrawSlotShape(Painter& painter, int slot) {
    const Color faint = Rgb(200, 190, 160, 0.28f);
    const Vec2 c{26, 26};
    switch (slot) {
        case 0:  // primary weapon: a blade
        case 5:  // secondary weapon: a short blade
            // Slots 0 and 5 share the crossguard of the next line, whose middle is (18, 34). The
            // short blade starts right there, while the long one starts at (14, 38) and so shows a
            // grip below the guard.
            StrokeLine(painter, {slot == 0 ? 14.0f : 18.0f, slot == 0 ? 38.0f : 34.0f}, {38, 14}, faint, 4);
            StrokeLine(painter, {14, 30}, {22, 38}, faint, 3);
            break;
        case 1:  // armour: a tunic
            // The parts are translucent, so the shape shows stronger where body and sleeves
            // overlap, at x 16 to 36 and y 14 to 22: two layers of 0.28 cover 1 − 0.72 × 0.72,
            // about 0.48.
            FillRounded(painter, {16, 14, 20, 26}, 4, faint);
            FillRounded(painter, {10, 14, 32, 8}, 3, faint);
            break;
        case 2:  // hat
            FillRounded(painter, {12, 28, 28, 5}, 2, faint);
            FillRounded(painter, {18, 16, 16, 13}, 5, faint);
            break;
        case 3:  // gloves
            FillRounded(painter, {17, 16, 18, 22}, 6, faint);
            break;
        case 4:  // boots
            FillRounded(painter, {18, 12, 9, 22}, 3, faint);
            FillRounded(painter, {18, 30, 18, 9}, 3, faint);
            break;
        case 6:  // necklace
            StrokeCircle(painter, {26, 22}, 10, faint, 2);
            FillCircle(painter, {26, 34}, 4, faint);
            break;
        case 7:  // ring
            StrokeCircle(painter, c, 9, faint, 3);
            break;
        case 8:  // bracelet
            StrokeCircle(painter, c, 12, faint, 4);
            break;
        case 9:  // mask
            FillRounded(painter, {13, 19, 26, 13}, 6, faint);
            break;
        case 10:  // fairy: two wings
            FillCircle(painter, {19, 22}, 7, faint);
            FillCircle(painter, {33, 22}, 7, faint);
            FillCircle(painter, {26, 30}, 4, faint);
            break;
        case 11:  // amulet: a drop
            FillCircle(painter, {26, 30}, 8, faint);
            StrokeLine(painter, {26, 14}, {26, 22}, faint, 2);
            break;
        default:  // specialist card
            FillRounded(painter, {17, 12, 18, 28}, 3, faint);
            StrokeRounded(painter, {19.5f, 14.5f, 13, 23}, 2, Rgb(232, 181, 74, 0.35f), 1);
    }
}

void DrawSlot(Painter& painter, int slot) {
    FillRounded(painter, {1, 1, 50, 50}, 8, Rgb(12, 16, 26));
    FillRounded(painter, {3, 3, 46, 20}, 6, Rgb(255, 255, 255, 0.04f));
    // A negative slot means a blank well. Without this test -1 would reach the default case of
    // DrawSlotShape and come out as a card.
    if (slot >= 0) DrawSlotShape(painter, slot);
    StrokeRounded(painter, {1, 1, 50, 50}, 8, palette::Edge, 1.5f);
}

// 30 × 30 badges: a sword, a shield, a flame, a heart.
void DrawBranch(Painter& painter, int branch) {
    // Indexed by branch, so only 0 to 3 are valid. The mark's colour is derived from the same
    // entry, so one change here recolours both rim and mark.
    const Color rims[] = {Rgb(214, 92, 64), Rgb(96, 140, 210), Rgb(236, 168, 60), Rgb(92, 190, 120)};
    FillCircle(painter, {15, 15}, 14, Rgb(20, 26, 38));
    StrokeCircle(painter, {15, 15}, 13, rims[branch], 2);
    const Color mark = Shade(rims[branch], 1.3f);
    if (branch == 0) {
        StrokeLine(painter, {9, 21}, {21, 9}, mark, 3);
        StrokeLine(painter, {8, 16}, {14, 22}, mark, 2);
    } else if (branch == 1) {
        painter.BeginPath();
        painter.MoveTo({8, 8});
        painter.LineTo({22, 8});
        painter.QuadraticCurveTo({22, 19}, {15, 23});
        painter.QuadraticCurveTo({8, 19}, {8, 8});
        painter.Fill(mark);
    } else if (branch == 2) {
        painter.BeginPath();
        painter.MoveTo({15, 6});
        painter.QuadraticCurveTo({23, 15}, {19, 22});
        painter.QuadraticCurveTo({15, 25}, {11, 22});
        painter.QuadraticCurveTo({7, 15}, {15, 6});
        painter.Fill(mark);
    } else {
        // The heart is two circles and a triangle. At y 13.5 the circles reach from about 7.26 to
        // 22.74, and the triangle's top edge runs from 7.2 to 22.8, so the sides pass from curve
        // to slope with hardly a step.
        FillCircle(painter, {11.5f, 12}, 4.5f, mark);
        FillCircle(painter, {18.5f, 12}, 4.5f, mark);
        painter.BeginPath();
        painter.Polygon(std::vector<Vec2>{{7.2f, 13.5f}, {22.8f, 13.5f}, {15, 22.5f}});
        painter.Fill(mark);
    }
}

}  // namespace

void WriteEquipmentArt(const std::filesystem::path& folder) {
    const std::filesystem::path art = folder / "Equipment";
    WritePicture(Vec2{160, 120}, 1, art / "frame.png", DrawFrame);
    WritePicture(Vec2{120, 120}, 1, art / "pane.png", DrawPane);
    WritePicture(Vec2{120, 34}, 1, art / "tab.png", [](Painter& painter) { DrawTab(painter, false); });
    WritePicture(Vec2{120, 34}, 1, art / "tab-selected.png", [](Painter& painter) { DrawTab(painter, true); });
    // The limit has to match the cases of DrawSlotShape: with 14, slot 13 would fall into the
    // default case and give a second card.
    for (int slot = 0; slot < 13; ++slot) {
        WritePicture(Vec2{52, 52}, 1, art / ("slot-" + std::to_string(slot) + ".png"),
                     [slot](Painter& painter) { DrawSlot(painter, slot); });
    }
    WritePicture(Vec2{52, 52}, 1, art / "slot-blank.png", [](Painter& painter) { DrawSlot(painter, -1); });
    for (int branch = 0; branch < 4; ++branch) {
        WritePicture(30, art / ("sp-branch-" + std::to_string(branch) + ".png"),
                     [branch](Painter& painter) { DrawBranch(painter, branch); });
    }
}

}  // namespace quorvel::art
