#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ui/Element.h"
#include "platform/ui/controls/TextContent.h"

namespace quorvel::ui {

// A run of text. Plain by default: text a player or a server wrote must never be read as markup, so rich text
// is opt-in for the client's own texts. Wrapping follows white-space, cutting with "…" follows text-overflow,
// size and alignment follow the font and text properties. Style class "label".
class Label : public Element {
public:
    explicit Label(std::string text = {});
    std::string_view TypeName() const override { return "Label"; }

    const std::string& Text() const { return text_; }
    void SetText(std::string text);
    bool RichText() const { return rich_; }
    void SetRichText(bool rich);

protected:
    // For controls that are text elements with their own class (buttons).
    Label(std::string text, std::string_view styleClass);
    void DrawContent(DrawContext& context) override;

private:
    std::string text_;
    std::size_t textHash_;  // the text engine's, kept while the text stands
    bool rich_ = false;
    NaturalTextSize natural_;
};

}  // namespace quorvel::ui
