/*
 * Converts between byte offsets and points in a finished layout by scanning its lines and glyphs
 * in order, without changing it.
 */
#include "platform/ui/TextLayout.h"

namespace quorvel::ui {

Vec2 TextLayout::CaretPosition(std::uint32_t offset) const {
    if (lines.empty()) return {};
    // Where a wrapped line ends the next begins: the caret goes to the start of the next one.
    const TextLine* line = &lines.front();
    for (const TextLine& candidate : lines) {
        if (candidate.textBegin <= offset) line = &candidate;
    }
    float x = line->left;
    for (std::uint32_t i = line->firstGlyph; i < line->firstGlyph + line->glyphCount; ++i) {
        // An offset inside a multi-byte cluster equals no glyph's start, so the caret lands on the
        // next glyph of the line.
        if (glyphs[i].cluster >= offset) return {glyphs[i].pen.x, line->top};
        x = glyphs[i].pen.x + glyphs[i].advance;
    }
    return {x, line->top};
}

std::uint32_t TextLayout::OffsetAt(Vec2 point) const {
    if (lines.empty()) return 0;
    const TextLine* line = &lines.back();
    for (const TextLine& candidate : lines) {
        if (point.y < candidate.top + candidate.height) {
            line = &candidate;
            break;
        }
    }
    for (std::uint32_t i = line->firstGlyph; i < line->firstGlyph + line->glyphCount; ++i) {
        // A glyph's midpoint decides: with two glyphs 8 wide at x 0 and 8, x 3 gives the first
        // one's cluster and x 5 the second's.
        if (point.x < glyphs[i].pen.x + glyphs[i].advance * 0.5f) return glyphs[i].cluster;
    }
    return line->textEnd;
}

}  // namespace quorvel::ui
