#include "art/HudArt.h"

#include <string>

#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

constexpr int IconSize = 24;

// A shield outline pointing down, `inset` pixels inside the icon's edge.
void Shield(Painter& painter, float inset, Color fill) {
    painter.BeginPath();
    painter.MoveTo({4 + inset, 3 + inset});
    painter.LineTo({20 - inset, 3 + inset});
    painter.LineTo({20 - inset, 12 - inset / 4});
    painter.LineTo({12, 21 - inset * 1.25f});
    painter.LineTo({4 + inset, 12 - inset / 4});
    painter.ClosePath();
    painter.Fill(fill);
}

// A shield whose colour climbs from bronze through silver to gold with the rank, with one pip per step inside
// its tier of seven.
void DrawHonour(Painter& painter, int rank) {
    const int tier = rank / 7;
    const Color tiers[] = {Rgb(176, 112, 64), Rgb(196, 204, 214), Rgb(240, 196, 72), Rgb(120, 210, 240)};
    const Color fill = tiers[tier];
    Shield(painter, 0, Shade(fill, 0.75f));
    Shield(painter, 2, fill);
    const int pips = rank % 7 + 1;
    for (int i = 0; i < pips; ++i) {
        const float x = 12 + (i - (pips - 1) / 2.0f) * 1.6f;
        FillCircle(painter, {x, 9}, 0.8f, Shade(fill, 0.45f));
    }
}

// A dark skull-red badge, redder and with more bars for the deeper dishonour ranks.
void DrawDishonour(Painter& painter, int depth) {
    FillCircle(painter, {12, 12}, 9, Rgb(40, 12, 16));
    FillCircle(painter, {12, 12}, 7.5f, Mix(Rgb(120, 40, 48), Rgb(230, 40, 40), depth / 4.0f));
    for (int i = 0; i <= depth; ++i) {
        const float y = 8 + i * 2;
        StrokeLine(painter, {8, y}, {16, y}, Rgb(30, 8, 10), 1);
    }
}

// A hand closing over a coin: the pick-up button.
void DrawLoot(Painter& painter) {
    FillCircle(painter, {32, 32}, 28, Rgb(28, 36, 52, 0.9f));
    StrokeCircle(painter, {32, 32}, 28, palette::Gold, 3);
    FillCircle(painter, {32, 26}, 11, palette::GoldBright);
    StrokeCircle(painter, {32, 26}, 11, palette::GoldDeep, 2.5f);
    FillRounded(painter, {16, 36, 32, 12}, 6, Rgb(230, 210, 190));
    StrokeRounded(painter, {16, 36, 32, 12}, 6, Rgb(120, 96, 80), 2);
    for (float x : {24.0f, 32.0f, 40.0f}) StrokeLine(painter, {x, 37}, {x, 47}, Rgb(120, 96, 80), 1.5f);
}

}  // namespace

void WriteHudArt(const std::filesystem::path& folder) {
    for (int rank = 0; rank <= 27; ++rank) {
        WritePicture(IconSize, folder / "Nameplates" / (std::to_string(31000 + rank) + ".png"),
                     [rank](Painter& p) { DrawHonour(p, rank); });
    }
    for (int depth = 0; depth <= 4; ++depth) {
        WritePicture(IconSize, folder / "Nameplates" / (std::to_string(31201 + depth) + ".png"),
                     [depth](Painter& p) { DrawDishonour(p, depth); });
    }
    WritePicture(64, folder / "Combat" / "Icons" / "5002.png", DrawLoot);
}

}  // namespace quorvel::art
