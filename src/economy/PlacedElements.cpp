/*
 * Builds an image or a label that takes no picking, has StatusHud::PositionStatusPart give it its
 * box inside the parent, and returns it so the caller can go on to fill it.
 */
#include "economy/PlacedElements.h"

#include <utility>

#include "app/MobileUi.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/StatusHud.h"

namespace quorvel {

ImageRef PlacedElements::TargetImage(ui::Element& parent, std::shared_ptr<const ui::Texture> texture, float x, float y,
                                     float width, float height) {
    auto image = std::make_shared<ui::Image>();
    image->SetTexture(std::move(texture));
    image->SetScaleMode(ui::ScaleMode::Stretch);
    image->SetPickingMode(ui::PickingMode::Ignore);
    StatusHud::PositionStatusPart(parent, image, x, y, width, height);
    return image;
}

LabelRef PlacedElements::TargetLabel(ui::Element& parent, float x, float y, float width, float height,
                                     std::string_view style) {
    auto label = std::make_shared<ui::Label>();
    // With rich text off, markup characters in a name or caption show as they stand instead of
    // being read as formatting.
    label->SetRichText(false);
    label->SetPickingMode(ui::PickingMode::Ignore);
    label->AddClass("target-label");
    // `style` comes on top of the shared class, so a caller with nothing to add passes an empty
    // string.
    MobileUi::AddClasses(*label, style);
    StatusHud::PositionStatusPart(parent, label, x, y, width, height);
    return label;
}

}  // namespace quorvel
