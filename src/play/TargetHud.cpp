#include "play/TargetHud.h"

#include <utility>

#include "app/MobileUi.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {
namespace {

void PlaceAbsolutely(ui::Element& element, float x, float y, float width, float height) {
    element.SetPickingMode(ui::PickingMode::Ignore);
    auto& style = element.Style();
    style.SetPosition(ui::Position::Absolute);
    style.SetLeft(ui::Length::Px(x));
    style.SetTop(ui::Length::Px(y));
    style.SetWidth(ui::Length::Px(width));
    style.SetHeight(ui::Length::Px(height));
}

}  // namespace

ImageRef TargetHud::TargetImage(ui::Element& parent, std::shared_ptr<const ui::Texture> texture, float x, float y,
                                float width, float height) {
    auto image = std::make_shared<ui::Image>();
    image->SetTexture(std::move(texture));
    image->SetScaleMode(ui::ScaleMode::Stretch);
    PlaceAbsolutely(*image, x, y, width, height);
    parent.Add(image);
    return image;
}

LabelRef TargetHud::TargetLabel(ui::Element& parent, float x, float y, float width, float height,
                                std::string_view style) {
    auto label = std::make_shared<ui::Label>();
    label->SetRichText(false);
    label->AddClass("target-label");
    MobileUi::AddClasses(*label, style);
    PlaceAbsolutely(*label, x, y, width, height);
    parent.Add(label);
    return label;
}

}  // namespace quorvel
