/*
 * Holds a text, measures it for the layout and draws it. The measure function uses the panel's
 * text engine when there is a panel, with the text's stored hash and the natural_ cache, so both
 * must follow each change of the text.
 */
#include "platform/ui/controls/Label.h"

#include "platform/ui/Panel.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/controls/TextContent.h"

namespace quorvel::ui {

Label::Label(std::string text) : Label(std::move(text), "label") {}

// text_ is declared before textHash_, so it already holds the text when the hash is taken.
Label::Label(std::string text, std::string_view styleClass)
    : text_(std::move(text)), textHash_(HashedText(text_).hash) {
    AddClass(styleClass);
    SetMeasureFunction([this](float width, MeasureMode widthMode, float height, MeasureMode heightMode) {
        return MeasureText(GetPanel() ? GetPanel()->Text() : nullptr, {text_, textHash_},
                           TextStyleFor(Computed(), rich_), width, widthMode, height, heightMode, &natural_);
    });
}

void Label::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    textHash_ = HashedText(text_).hash;
    natural_ = {};
    MarkDirtyLayout();
}

void Label::SetRichText(bool rich) {
    if (rich == rich_) return;
    rich_ = rich;
    // Rich and plain readings of one text can differ in size.
    natural_ = {};
    MarkDirtyLayout();
}

void Label::DrawContent(DrawContext& context) {
    DrawTextContent(context, *this, text_, rich_);
}

}  // namespace quorvel::ui
