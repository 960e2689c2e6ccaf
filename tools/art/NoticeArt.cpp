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

}  // namespace

void WriteNoticeArt(const std::filesystem::path& folder) {
    const std::filesystem::path art = folder / "Notices";
    WritePicture(Vec2{337, 34}, 1, art / "banner.png", DrawBanner);
    WritePicture(Vec2{18, 18}, 3, art / "chevron-expanded.png", DrawChevron);
}

}  // namespace quorvel::art
