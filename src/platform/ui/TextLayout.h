#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace quorvel::ui {

// One glyph placed by the text engine. Positions are relative to the layout box's top-left corner.
struct PlacedGlyph {
    std::uint32_t glyph = 0;  // glyph index in its face (the code point for the fixed-metrics font)
    std::uint16_t face = 0;   // the engine's face number
    float fontSize = 0;       // panel pixels
    Vec2 pen;                 // origin on the baseline
    float advance = 0;
    std::uint32_t cluster = 0;  // byte offset of the glyph's first character in TextLayout::text
    bool hasColor = false;      // rich-text colour; otherwise the colour given when drawing
    Color color;
};

struct TextLine {
    float left = 0;  // x of the line's start after alignment
    float top = 0;
    float width = 0;  // without trailing white space
    float height = 0;
    float baseline = 0;  // y of the baseline
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    std::uint32_t textBegin = 0;  // byte range of TextLayout::text shown on this line
    std::uint32_t textEnd = 0;
};

// The result of laying out a text in a box: lines and glyphs, ready to draw with TextEngine::AppendText.
struct TextLayout {
    std::string text;  // displayed text (rich-text tags removed); clusters index into it
    std::vector<TextLine> lines;
    std::vector<PlacedGlyph> glyphs;
    Vec2 size;               // widest line and total height of the kept lines
    bool truncated = false;  // an ellipsis replaced text, or lines were dropped

    // Caret position (top of the line, x at the character) for a byte offset into text.
    Vec2 CaretPosition(std::uint32_t offset) const;
    // The byte offset of the caret position nearest to a point relative to the layout box.
    std::uint32_t OffsetAt(Vec2 point) const;
};

}  // namespace quorvel::ui
