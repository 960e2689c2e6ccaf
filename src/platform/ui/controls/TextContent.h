#pragma once

#include <string_view>

#include "platform/ui/Element.h"
#include "platform/ui/TextStyle.h"

namespace quorvel::ui {

class TextEngine;
struct HashedText;

// The text style an element's computed style asks for (font, wrapping from white-space, overflow, alignment).
TextStyle TextStyleFor(const ComputedStyle& style, bool rich);

// A text's own size (on lines as wide as they need) as last measured for one element, kept by the element until its
// text changes: layout asks for it in most passes, and asking the engine means hashing the whole text.
struct NaturalTextSize {
    const TextEngine* engine = nullptr;
    TextStyle style;
    Vec2 size;
};

// Content size of a text for layout: its own width unless the width is exact, or shrink-to-fit within an upper
// bound. Without a text engine the text takes no room. `natural` (optional) answers and keeps the text's own size.
Vec2 MeasureText(TextEngine* engine, const HashedText& text, const TextStyle& style, float width, MeasureMode widthMode,
                 float height, MeasureMode heightMode, NaturalTextSize* natural = nullptr);

// Draws a text in the element's content box with the element's text style and colour.
void DrawTextContent(DrawContext& context, const Element& element, std::string_view text, bool rich);

}  // namespace quorvel::ui
