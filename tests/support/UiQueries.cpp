/*
 * Test helpers that find a button by its exact text, in the order the element query yields, and
 * click an element directly.
 */
#include "support/UiQueries.h"

#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"

namespace quorvel {

ui::Button* ButtonReading(ui::Element& root, std::string_view text) {
    for (ui::Button* button : root.QueryAll<ui::Button>()) {
        if (button->Text() == text) return button;
    }
    return nullptr;
}

void SendClick(ui::Element& element) {
    ui::ClickEvent click;
    element.SendEvent(click);
}

}  // namespace quorvel
