/*
 * Hands out event type ids counting from 1, and converts panel positions to element coordinates.
 */
#include "platform/ui/Event.h"

#include "platform/ui/Element.h"

namespace quorvel::ui {

std::uint32_t NextEventTypeId() {
    static std::uint32_t next = 1;
    return next++;
}

Vec2 ToLocal(const Element& element, Vec2 panelPosition) {
    return element.WorldToLocal(panelPosition);
}

}  // namespace quorvel::ui
