/*
 * Text drawing for an element: the clip is moved into panel space first, then glyph quads are
 * appended directly under a plain translation, or laid out locally and transformed afterwards.
 */
#include "platform/ui/DrawContext.h"

#include <limits>

#include "platform/ui/DrawList.h"
#include "platform/ui/TextEngine.h"

namespace quorvel::ui {

void DrawContext::DrawText(const TextLayout& layout, Vec2 localOrigin, Color color, const Rect& localClip) {
    if (!text || layout.glyphs.empty()) return;
    Rect scissor = clip.Intersect(transform.Bounds(localClip));
    if (scissor.Empty()) return;
    color.a *= opacity;
    if (transform.IsTranslation()) {
        text->AppendText(list, layout, transform.Apply(localOrigin), color, scissor);
        return;
    }
    // Rotated or scaled: lay the quads out locally without culling, then map them and give them the clip.
    constexpr float Huge = std::numeric_limits<float>::max() / 4;
    // A quarter of the largest float keeps the width (half the maximum) and the right edge (a
    // quarter) finite, where the full value would overflow to infinity.
    const Rect unclipped{-Huge, -Huge, 2 * Huge, 2 * Huge};
    auto firstVertex = list.vertices.size();
    auto firstCommand = list.commands.size();
    text->AppendText(list, layout, localOrigin, color, unclipped);
    for (auto i = firstVertex; i < list.vertices.size(); ++i) {
        Vec2 p = transform.Apply({list.vertices[i].x, list.vertices[i].y});
        list.vertices[i].x = p.x;
        list.vertices[i].y = p.y;
    }
    for (auto i = firstCommand; i < list.commands.size(); ++i) list.commands[i].clip = scissor;
}

}  // namespace quorvel::ui
