/*
 * Paints the pieces of a trade window and of two kinds of shop sign, and saves them as PNG files
 * below Exchange and Shops. WriteExchangeArt sets each file's name and size and, where a piece has
 * two states, binds the state to the draw function in a lambda. DrawArrows serves both the title
 * badge and the button caption. A sign is split into three files that stand side by side, so
 * DrawSignEnd and DrawSignMiddle have to agree on height and colours.
 */
#include "art/ExchangeArt.h"

#include <string>

#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

constexpr int Scale = 2;

using palette::Edge;
using palette::Gold;
using palette::GoldBright;
using palette::GoldDeep;
using palette::Night;

// The window's plate: the other side's offer above, the own offer below, each in a well the cells sit in at the
// pixels the code places them.
void DrawFrame(Painter& painter) {
    FillRounded(painter, {1, 1, 260, 428}, 12, Rgb(24, 31, 47, 0.96f));
    StrokeRounded(painter, {1, 1, 260, 428}, 12, GoldDeep, 2);
    StrokeRounded(painter, {4.5f, 4.5f, 253, 421}, 9, Rgb(232, 181, 74, 0.2f), 1);
    FillRounded(painter, {16, 56, 230, 92}, 6, Rgb(12, 17, 27, 0.7f));
    // Same size as the well above and 128 units lower, so a cell's offset within the first well
    // also fits the second.
    FillRounded(painter, {16, 184, 230, 92}, 6, Rgb(12, 17, 27, 0.7f));
    StrokeLine(painter, {20, 30}, {242, 30}, Rgb(168, 118, 30, 0.7f), 1);
    FillRounded(painter, {12, 346, 238, 80}, 6, Rgb(12, 17, 27, 0.55f));
}

// Two arrows passing each other: the trade's badge.
void DrawArrows(Painter& painter, float x, float y, float width, float height, Color color) {
    // The height only sets the middle line; the arrowheads reach 8 units above and below it
    // whatever the height. For the title, y 2 and height 19 give a middle of 11.5, so the upper
    // arrow points right at 7.5 and the lower one left at 15.5.
    const float mid = y + height / 2;
    StrokeLine(painter, {x + 3, mid - 4}, {x + width - 5, mid - 4}, color, 2.5f);
    StrokeLine(painter, {x + width - 10, mid - 8}, {x + width - 5, mid - 4}, color, 2.5f);
    StrokeLine(painter, {x + 5, mid + 4}, {x + width - 3, mid + 4}, color, 2.5f);
    StrokeLine(painter, {x + 5, mid + 4}, {x + 10, mid + 8}, color, 2.5f);
}

void DrawTitle(Painter& painter) {
    FillRounded(painter, {1, 1, 41, 21}, 6, Rgb(64, 48, 20));
    StrokeRounded(painter, {1, 1, 41, 21}, 6, Gold, 1.5f);
    DrawArrows(painter, 6, 2, 31, 19, GoldBright);
}

void DrawClose(Painter& painter, bool pressed) {
    FillCircle(painter, {10, 10.5f}, 9, pressed ? Rgb(120, 36, 36) : Rgb(150, 48, 44));
    StrokeCircle(painter, {10, 10.5f}, 9, Gold, 1.5f);
    StrokeLine(painter, {6.5f, 7}, {13.5f, 14}, palette::Ink, 2);
    StrokeLine(painter, {13.5f, 7}, {6.5f, 14}, palette::Ink, 2);
}

// A padlock in a 28 × 31 space; its shackle open or shut.
void DrawLock(Painter& painter, bool shut) {
    const Color body = shut ? Gold : Rgb(150, 160, 178);
    painter.BeginPath();
    // Shut, both legs run down to y 15, one unit below the top of the body at 14, which is painted
    // afterwards and hides their ends. Open, they stop at 11 and 7, so a gap shows above the body.
    painter.MoveTo({8, shut ? 15.0f : 11.0f});
    painter.LineTo({8, 10});
    painter.Arc({14, 10}, 6, 3.14159f, 0);
    painter.LineTo({20, shut ? 15.0f : 7.0f});
    painter.Stroke(body, ui::StrokeStyle{3});
    FillRounded(painter, {4, 14, 20, 15}, 3, body);
    FillCircle(painter, {14, 20.5f}, 2.2f, Night);
    StrokeLine(painter, {14, 21}, {14, 25}, Night, 2);
}

void DrawTrade(Painter& painter, bool pressed) {
    VerticalGradient(painter, {1, 1, 122, 31},
                     {{0.0f, pressed ? Rgb(38, 100, 56) : Rgb(62, 150, 84)}, {1.0f, Rgb(30, 84, 46)}});
    StrokeRounded(painter, {1, 1, 122, 31}, 8, GoldDeep, 2);
}

// The caption on the trade button: the arrows between two coins.
void DrawCaption(Painter& painter) {
    FillCircle(painter, {8, 8}, 6, Gold);
    FillCircle(painter, {54, 8}, 6, Gold);
    DrawArrows(painter, 16, 0, 30, 16, palette::Ink);
}

void DrawSlot(Painter& painter) {
    FillRounded(painter, {1, 1, 40, 40}, 5, Night);
    StrokeRounded(painter, {1, 1, 40, 40}, 5, Edge, 1.5f);
}

// A sign's pieces: a round-ended banner cut in three, its middle stretched under the title.
void DrawSignEnd(Painter& painter, float width, bool left, Color fill, Color rim) {
    // The banner is nearly twice as wide as the picture, whose edge cuts it flat where the middle
    // piece joins. With width 32 the left end spans 1 to 64, so only its round left side shows;
    // with width 18 the right end spans −18 to 17 and shows its round right side.
    const float x = left ? 1 : -width;
    FillRounded(painter, {x, 2, width * 2 - 1, 26}, 12, fill);
    StrokeRounded(painter, {x, 2, width * 2 - 1, 26}, 12, rim, 2);
    if (left) FillCircle(painter, {13, 15}, 5, rim);
}

void DrawSignMiddle(Painter& painter, Color fill, Color rim) {
    // Fills the whole width with no margin and no side rims. Nothing changes from left to right,
    // so stretching the piece sideways doesn't distort it.
    painter.BeginPath();
    painter.Rectangle({0, 2, 16, 26});
    painter.Fill(fill);
    StrokeLine(painter, {0, 3}, {16, 3}, rim, 2);
    StrokeLine(painter, {0, 27}, {16, 27}, rim, 2);
}

}  // namespace

void WriteExchangeArt(const std::filesystem::path& folder) {
    const std::filesystem::path trade = folder / "Exchange";
    WritePicture({262, 430}, Scale, trade / "frame.png", DrawFrame);
    WritePicture({43, 23}, Scale, trade / "title.png", DrawTitle);
    WritePicture({20, 21}, Scale, trade / "close.png", [](Painter& p) { DrawClose(p, false); });
    WritePicture({20, 21}, Scale, trade / "close-pressed.png", [](Painter& p) { DrawClose(p, true); });
    WritePicture({28, 31}, Scale, trade / "lock.png", [](Painter& p) { DrawLock(p, false); });
    WritePicture({28, 31}, Scale, trade / "locked.png", [](Painter& p) { DrawLock(p, true); });
    WritePicture({124, 33}, Scale, trade / "trade.png", [](Painter& p) { DrawTrade(p, false); });
    WritePicture({124, 33}, Scale, trade / "trade-pressed.png", [](Painter& p) { DrawTrade(p, true); });
    WritePicture({62, 16}, Scale, trade / "trade-caption.png", DrawCaption);
    WritePicture({42, 42}, Scale, trade / "slot.png", DrawSlot);

    const std::filesystem::path shops = folder / "Shops";
    struct Kind {
        const char* name;
        Color fill;
        Color rim;
    };
    for (const Kind& kind :
         {Kind{"personal", Rgb(246, 226, 176), Rgb(168, 118, 30)}, Kind{"npc", Rgb(58, 84, 132), Rgb(232, 181, 74)}}) {
        const std::string name = kind.name;
        // The width given to DrawSignEnd must equal the picture's width here and for the right
        // end, or the banner is cut in the wrong place.
        WritePicture({32, 30}, Scale, shops / (name + "-left.png"),
                     [kind](Painter& p) { DrawSignEnd(p, 32, true, kind.fill, kind.rim); });
        WritePicture({16, 30}, Scale, shops / (name + "-center.png"),
                     [kind](Painter& p) { DrawSignMiddle(p, kind.fill, kind.rim); });
        WritePicture({18, 30}, Scale, shops / (name + "-right.png"),
                     [kind](Painter& p) { DrawSignEnd(p, 18, false, kind.fill, kind.rim); });
    }
}

}  // namespace quorvel::art
