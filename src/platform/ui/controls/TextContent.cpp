#include "platform/ui/controls/TextContent.h"

#include <algorithm>
#include <limits>

#include "platform/ui/DrawContext.h"
#include "platform/ui/TextEngine.h"

namespace quorvel::ui {

TextStyle TextStyleFor(const ComputedStyle& style, bool rich) {
    TextStyle text;
    text.fontSize = style.font.size;
    text.bold = style.font.bold;
    text.rich = rich;
    text.wrap = style.font.whiteSpace == WhiteSpace::Normal;
    text.overflow =
        style.visual.textOverflow == TextOverflowMode::Ellipsis ? TextOverflow::Ellipsis : TextOverflow::Clip;
    text.horizontalAlign = style.text.align == TextAlign::Center  ? HorizontalAlign::Center
                           : style.text.align == TextAlign::Right ? HorizontalAlign::Right
                                                                  : HorizontalAlign::Left;
    text.verticalAlign = style.text.verticalAlign == TextVerticalAlign::Middle   ? VerticalAlign::Middle
                         : style.text.verticalAlign == TextVerticalAlign::Bottom ? VerticalAlign::Bottom
                                                                                 : VerticalAlign::Top;
    return text;
}

Vec2 MeasureText(TextEngine* engine, const HashedText& text, const TextStyle& style, float width, MeasureMode widthMode,
                 float height, MeasureMode heightMode, NaturalTextSize* natural) {
    const auto own = [&] {
        if (!natural) return engine->Measure(text, style);
        if (natural->engine != engine || !(natural->style == style))
            *natural = {engine, style, engine->Measure(text, style)};
        return natural->size;
    };
    Vec2 size;
    if (engine && widthMode == MeasureMode::AtMost) {
        // Shrink-to-fit: text that needs more than the width takes all of it and wraps there; a line that cannot
        // wrap keeps its own width.
        size = own();
        if (size.x > width) {
            size = engine->Measure(text, style, width);
            size.x = std::max(size.x, width);
        }
    } else if (engine && widthMode == MeasureMode::Undefined) {
        size = own();
    } else if (engine) {
        // In a width it fits unbroken (and when it never wraps) the text has its own height: no line breaks.
        if (natural) size = own();
        if (!natural || (style.wrap && size.x > width)) size = engine->Measure(text, style, width);
    }
    if (widthMode == MeasureMode::Exactly) size.x = width;
    if (heightMode == MeasureMode::Exactly) size.y = height;
    return size;
}

void DrawTextContent(DrawContext& context, const Element& element, std::string_view text, bool rich) {
    if (!context.text || text.empty()) return;
    const ComputedStyle& style = element.Computed();
    Rect content = element.ContentRect();
    auto layout = context.text->Layout(text, TextStyleFor(style, rich), {content.width, content.height});
    // Text spills out of its box like any content unless the box clips or the text is cut to fit.
    constexpr float Huge = std::numeric_limits<float>::max() / 4;
    bool clips = style.visual.overflow == Overflow::Hidden || style.visual.textOverflow == TextOverflowMode::Ellipsis;
    Rect clip = clips ? content : Rect{-Huge, -Huge, 2 * Huge, 2 * Huge};
    context.DrawText(*layout, {content.x, content.y}, style.text.color, clip);
}

}  // namespace quorvel::ui
