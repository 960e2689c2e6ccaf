#include "play/StatusHud.h"

#include <utility>

#include "platform/ui/Element.h"

namespace quorvel {

void StatusHud::PositionStatusPart(ui::Element& panel, ElementRef element, float x, float y, float width,
                                   float height) {
    auto& style = element->Style();
    style.SetPosition(ui::Position::Absolute);
    style.SetLeft(ui::Length::Px(x));
    style.SetTop(ui::Length::Px(y));
    style.SetWidth(ui::Length::Px(width));
    style.SetHeight(ui::Length::Px(height));
    panel.Add(std::move(element));
}

}  // namespace quorvel
