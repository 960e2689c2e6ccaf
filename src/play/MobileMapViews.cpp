#include "play/MobileMapViews.h"

#include "app/MobileUi.h"
#include "platform/ui/Element.h"

namespace quorvel {

void MobileMapViews::Attach(const ElementRef& hudPage) {
    if (minimap) minimap->RemoveFromHierarchy();
    page = hudPage;
    minimap = MobileUi::Element("mobile-minimap");
    minimap->SetPickingMode(ui::PickingMode::Ignore);
    minimapSide = MobileUi::Element("mobile-minimap-side");
    minimapSide->SetPickingMode(ui::PickingMode::Ignore);
    minimap->Add(minimapSide);
    page->Add(minimap);
}

void MobileMapViews::AttachNoticeStrip(const ElementRef& strip) {
    if (minimapSide) minimapSide->Insert(0, strip);
}

}  // namespace quorvel
