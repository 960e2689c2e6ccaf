#include "art/NoticeArt.h"

#include "art/ArtKit.h"

namespace quorvel::art {
namespace {

using palette::Gold;
using palette::GoldBright;
const Color InkSoft = Rgb(185, 194, 211);

void Caret(Painter& painter, Vec2 center, float half, float rise, Color color, float width) {
    painter.BeginPath();
    painter.MoveTo({center.x - half, center.y + rise / 2});
    painter.LineTo({center.x, center.y - rise / 2});
    painter.LineTo({center.x + half, center.y + rise / 2});
    painter.Stroke(color, {.width = width, .join = ui::LineJoin::Round, .cap = ui::LineCap::Round});
}

// 337 × 34: a slate bar in a thin gold rim; the last 34 pixels hold the toggle's socket with a down caret.
void DrawBanner(Painter& painter) {
    const Rect whole{0.5f, 0.5f, 336, 33};
    FillRounded(painter, whole, 8, Rgb(17, 23, 35, 0.92f));
    FillRounded(painter, {2, 2, 333, 14}, 6, Rgb(255, 255, 255, 0.05f));
    StrokeRounded(painter, whole, 8, Rgb(168, 118, 30, 0.85f), 1.2f);
    // The socket of the list toggle.
    StrokeLine(painter, {302.5f, 6}, {302.5f, 28}, Rgb(168, 118, 30, 0.45f), 1);
    FillCircle(painter, {320, 17}, 10, Rgb(36, 48, 73));
    Caret(painter, {320, 17}, 4.5f, -4.5f, InkSoft, 1.8f);
}

// 18 × 18: the up caret of an open list in gold on a disc that covers the socket's own caret.
void DrawChevron(Painter& painter) {
    FillCircle(painter, {9, 9}, 8.6f, Rgb(52, 40, 20));
    StrokeCircle(painter, {9, 9}, 8.6f, Gold, 1);
    Caret(painter, {9, 9.5f}, 4.2f, 4.2f, GoldBright, 1.8f);
}

const Color BubbleFill = Rgb(246, 241, 228, 0.96f);
const Color BubbleEdge = Rgb(168, 118, 30, 0.9f);
constexpr float BubbleWidth = 40;

// 40 × 6: the bubble's rounded top with its rim; the ends keep their size when it stretches.
void DrawBubbleTop(Painter& painter) {
    FillRounded(painter, {0.5f, 0.5f, BubbleWidth - 1, 14}, 5, BubbleEdge);
    FillRounded(painter, {1.5f, 1.5f, BubbleWidth - 3, 14}, 4, BubbleFill);
}

// 40 × 4: the body between top and tail, rim on both sides.
void DrawBubbleFill(Painter& painter) {
    FillRounded(painter, {0.5f, -1, BubbleWidth - 1, 6}, 0, BubbleEdge);
    FillRounded(painter, {1.5f, -1, BubbleWidth - 3, 6}, 0, BubbleFill);
}

// 40 × 12: the rounded bottom, and the tail under its left end pointing down at the speaker.
void DrawBubbleTail(Painter& painter) {
    const auto outline = [&painter](float inset, Color color) {
        painter.BeginPath();
        painter.MoveTo({4 + inset, 5 - inset});
        painter.LineTo({9, 12 - inset * 1.6f});
        painter.LineTo({15 - inset, 5 - inset});
        painter.ClosePath();
        painter.Fill(color);
    };
    FillRounded(painter, {0.5f, -8, BubbleWidth - 1, 14}, 5, BubbleEdge);
    outline(0, BubbleEdge);
    FillRounded(painter, {1.5f, -8, BubbleWidth - 3, 12.5f}, 4, BubbleFill);
    outline(1, BubbleFill);
}

}  // namespace

void WriteNoticeArt(const std::filesystem::path& folder) {
    const std::filesystem::path art = folder / "Notices";
    WritePicture(Vec2{337, 34}, 1, art / "banner.png", DrawBanner);
    WritePicture(Vec2{18, 18}, 3, art / "chevron-expanded.png", DrawChevron);
    WritePicture(Vec2{BubbleWidth, 6}, 1, art / "bubble-top.png", DrawBubbleTop);
    WritePicture(Vec2{BubbleWidth, 4}, 1, art / "bubble-fill.png", DrawBubbleFill);
    WritePicture(Vec2{BubbleWidth, 12}, 1, art / "bubble-tail.png", DrawBubbleTail);
}

}  // namespace quorvel::art
