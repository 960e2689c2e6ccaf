/*
 * Draws the party row with its gauges and revival marks, then the arena's outcome badges, medals
 * and veiled portraits, and saves each through WritePicture. WriteGroupArt loops over the variants
 * and captures the loop values by copy in the drawing callbacks. Those values also build the file
 * names, so a changed loop range changes which files exist. Portraits and gauge bars come from
 * shared helpers, while the other shapes are laid down here from back to front.
 */
#include "art/GroupArt.h"

#include <string>

#include "art/ArtKit.h"
#include "art/StatusArt.h"

namespace quorvel::art {
namespace {

using namespace palette;

// Pixels per drawing unit for the pictures other than the portraits: the 128 × 54 row becomes 256
// × 108 pixels.
constexpr int Scale = 2;

void DrawRow(Painter& painter) {
    const Rect rect{1, 1, 126, 52};
    painter.BeginPath();
    painter.RoundedRectangle(rect, 9);
    painter.Save();
    // Save and Restore bracket the gradient so that painter state changed for it does not carry
    // over to the rim.
    VerticalGradient(painter, rect, {{0, Rgb(36, 46, 66, 0.92f)}, {1, Rgb(16, 21, 32, 0.92f)}});
    painter.Restore();
    StrokeRounded(painter, rect, 9, GoldDeep, 1.2f);
    // The portrait's seat and the wells of the two gauges.
    FillCircle(painter, {39, 27}, 21, Night);
    // The ring repeats the seat's centre and radius, so both lines must move together.
    StrokeCircle(painter, {39, 27}, 21, Gold, 1.4f);
    for (const Rect& well : {Rect{67, 25, 70, 11}, Rect{67, 37, 70, 11}}) FillRounded(painter, well, 3, Night);
}

// A heart with a plus, lit when the companion revives by itself, grey and crossed out otherwise.
void DrawRevival(Painter& painter, bool enabled) {
    const Color heart = enabled ? Rgb(228, 84, 104) : Rgb(104, 110, 122);
    painter.BeginPath();
    // The outline starts at the bottom point, climbs the left side to the cleft at (11, 8) and
    // returns down the right; the control points mirror each other around x 11.
    painter.MoveTo({11, 19});
    painter.BezierCurveTo({2, 13}, {3, 4}, {11, 8});
    painter.BezierCurveTo({19, 4}, {20, 13}, {11, 19});
    painter.ClosePath();
    painter.Fill(heart);
    if (enabled) {
        StrokeLine(painter, {11, 9}, {11, 15}, Ink, 1.8f);
        StrokeLine(painter, {8, 12}, {14, 12}, Ink, 1.8f);
    } else {
        StrokeLine(painter, {4, 4}, {18, 18}, Rgb(210, 84, 60), 2);
    }
}

// A ribbon badge: gold with a star for a win, grey with a bar for a loss.
void DrawOutcome(Painter& painter, bool win) {
    // The ground and its rim share one rectangle, and the mark goes over both. The star is centred
    // on x 20, the middle of the 40 unit badge.
    FillRounded(painter, {1, 1, 38, 18}, 6, win ? Rgb(168, 118, 30) : Rgb(70, 76, 88));
    StrokeRounded(painter, {1, 1, 38, 18}, 6, win ? GoldBright : Edge, 1.2f);
    if (win) {
        painter.BeginPath();
        painter.Polygon(std::vector<Vec2>{{20, 3},
                                          {22.4f, 8},
                                          {28, 8.4f},
                                          {23.8f, 12},
                                          {25.2f, 17.4f},
                                          {20, 14.4f},
                                          {14.8f, 17.4f},
                                          {16.2f, 12},
                                          {12, 8.4f},
                                          {17.6f, 8}});
        painter.Fill(Ink);
    } else {
        StrokeLine(painter, {13, 10}, {27, 10}, Ink, 2.4f);
    }
}

void DrawMedal(Painter& painter, int rank) {
    // Rank 0 is the gold tone, 1 the silver and 2 the bronze; the index is not checked, so no
    // other rank may be passed.
    const Color metal[] = {Rgb(232, 181, 74), Rgb(196, 204, 216), Rgb(190, 120, 70)};
    // The ribbons go first so that the disc hides their lower ends: (15, 14) is about 11.2 units
    // from the disc's centre, inside its radius of 13.
    StrokeLine(painter, {10, 2}, {15, 14}, Rgb(52, 112, 214), 4);
    StrokeLine(painter, {30, 2}, {25, 14}, Rgb(206, 56, 46), 4);
    FillCircle(painter, {20, 24}, 13, metal[rank]);
    StrokeCircle(painter, {20, 24}, 13, Rgb(0, 0, 0, 0.35f), 1.5f);
    StrokeCircle(painter, {20, 24}, 9, Rgb(255, 255, 255, 0.45f), 1.2f);
}

// A portrait of the fallen: the colour one under a grey veil.
void DrawGrey(Painter& painter, int characterClass, int gender, int form) {
    // The portrait has to come first, as the veil works by covering it. At an opacity of 0.72 the
    // veil lets 28 percent of the portrait's colour through.
    DrawPortrait(painter, characterClass, gender, form);
    FillCircle(painter, {35, 35}, 34.5f, Rgb(96, 100, 108, 0.72f));
}

}  // namespace

void WriteGroupArt(const std::filesystem::path& folder) {
    const auto party = folder / "Party";
    WritePicture({128, 54}, Scale, party / "row.png", DrawRow);
    struct Gauge {
        const char* name;
        Color top;
        Color bottom;
    };
    for (const Gauge& g :
         {Gauge{"hp-green", Rgb(50, 158, 70), Rgb(22, 98, 40)}, Gauge{"hp-yellow", Rgb(204, 148, 24), Rgb(136, 92, 8)},
          Gauge{"hp-red", Rgb(206, 56, 46), Rgb(128, 24, 20)}, Gauge{"mp", Rgb(52, 112, 214), Rgb(22, 56, 140)}}) {
        // The gauge is captured by value, so the callback carries its own two colours.
        WritePicture({68, 9}, Scale, party / (std::string(g.name) + ".png"), [g](Painter& p) {
            DrawBar(p, {68, 9}, g.top, g.bottom);
        });
    }
    for (const bool enabled : {true, false}) {
        WritePicture({22, 22}, Scale, party / (enabled ? "companion-enabled.png" : "companion-disabled.png"),
                     [enabled](Painter& p) { DrawRevival(p, enabled); });
    }
    const auto arena = folder / "Arena";
    for (const bool win : {true, false}) {
        WritePicture({40, 20}, Scale, arena / (win ? "win.png" : "lose.png"),
                     [win](Painter& p) { DrawOutcome(p, win); });
    }
    // The three ranks match the three metals in DrawMedal; a fourth needs another colour there.
    for (int rank = 0; rank < 3; ++rank) {
        WritePicture({40, 40}, Scale, arena / ("rank-" + std::to_string(rank) + ".png"),
                     [rank](Painter& p) { DrawMedal(p, rank); });
    }
    // The classes 0 to 3 (3 + 2 × class + gender), the forms 1 to 19 (9 + 2 × form + gender, in the look of the
    // class whose forms they are) and the martial artists (49 + gender).
    for (int gender = 0; gender < 2; ++gender) {
        // Classes fill the numbers 3 to 10; class 2 with gender 1, for example, is 3 + 4 + 1 = 8.
        // Form 0 stands for the plain class look.
        for (int characterClass = 0; characterClass < 4; ++characterClass) {
            WritePicture(
                {70, 70}, 1, arena / ("grey-" + std::to_string(3 + 2 * characterClass + gender) + ".png"),
                [=](Painter& p) { DrawGrey(p, characterClass, gender, 0); }, 35);
        }
        // Forms fill the numbers 11 to 48, directly after the classes. The class repeats every
        // four forms: form 6 with gender 1 gets 9 + 12 + 1 = 22 and uses class (6 - 1) % 4 = 1.
        for (int form = 1; form <= 19; ++form) {
            WritePicture(
                {70, 70}, 1, arena / ("grey-" + std::to_string(9 + 2 * form + gender) + ".png"),
                [=](Painter& p) { DrawGrey(p, (form - 1) % 4, gender, form); }, 35);
        }
        // Class 4 lies outside the loop above because its numbers, 49 and 50, follow the forms
        // instead of the other classes.
        WritePicture(
            {70, 70}, 1, arena / ("grey-" + std::to_string(49 + gender) + ".png"),
            [=](Painter& p) { DrawGrey(p, 4, gender, 0); }, 35);
    }
}

}  // namespace quorvel::art
