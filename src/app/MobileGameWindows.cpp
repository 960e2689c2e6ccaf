/*
 * Keeps at most one game window over the HUD page and swaps it as a unit. OpenWindow builds its
 * frame on OpenOverlay, which goes through ShowOverlay, and ShowOverlay first runs Close on
 * whatever is open. The overlay reference is what marks a window as open; the panel value changes
 * together with it. Without an attached page nothing is shown, and the openers return null.
 */
#include "app/MobileGameWindows.h"

#include "app/MobileUi.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"

namespace quorvel {

// The page must not be null. A style sheet that fails to load is skipped, so the windows still
// open, only without its rules.
void MobileGameWindows::Attach(ElementRef page) {
    page_ = std::move(page);
    for (const std::string_view path : {MenuStyleSheet, SkillsStyleSheet}) {
        if (auto sheet = MobileUi::LoadStyleSheet(path)) page_->AddStyleSheet(std::move(sheet));
    }
}

ElementRef MobileGameWindows::OpenOverlay(GameMenuPanel panel, CloseAction close) {
    ElementRef overlay = MobileUi::Element("game-menu-overlay");
    ui::Element* self = overlay.get();
    // The handler lives on the overlay, so the raw pointer never outlives it.
    overlay->RegisterCallback<ui::ClickEvent>([this, self, close = std::move(close)](ui::ClickEvent& event) {
        // A click on something inside the overlay has that element as its target, so only a tap on
        // the bare overlay closes.
        if (event.Target() != self) return;
        if (close) {
            close();
        } else {
            Close();
        }
    });
    return ShowOverlay(panel, overlay) ? overlay : nullptr;
}

bool MobileGameWindows::ShowOverlay(GameMenuPanel panel, const ElementRef& overlay) {
    // This comes before the page check, so even a refused call closes the window that was open. It
    // must also precede the assignments below, or the new overlay would be the one taken away.
    Close();
    if (!page_) return false;
    releaseJoystick_();
    page_->Add(overlay);
    overlay_ = overlay;
    panel_ = panel;
    return true;
}

ElementRef MobileGameWindows::OpenWindow(GameMenuPanel panel, std::string title, float width, CloseAction close) {
    // Filling in the default here gives the overlay tap and the titlebar button the same action.
    // The overlay receives a copy, because the original is moved into the titlebar afterwards.
    if (!close) close = [this] { Close(); };
    ElementRef overlay = OpenOverlay(panel, close);
    if (!overlay) return nullptr;
    ElementRef window = MobileUi::Element("window game-window");
    window->Style().SetWidth(ui::Length::Px(width));
    window->Add(MobileUi::BuildTitlebar(std::move(title), std::move(close)));
    ElementRef body = MobileUi::Element("game-window-body");
    window->Add(body);
    overlay->Add(std::move(window));
    return body;
}

std::pair<ElementRef, ElementRef> MobileGameWindows::PairShop(ui::Element& overlay, ElementRef window) {
    overlay.AddClass("shop-overlay");
    // Taps between the columns reach the overlay, which closes the shop.
    ElementRef first = MobileUi::Element("shop-pane");
    ElementRef second = MobileUi::Element("shop-pane");
    first->SetPickingMode(ui::PickingMode::Ignore);
    second->SetPickingMode(ui::PickingMode::Ignore);
    first->Add(std::move(window));
    // Both panes are added by copy because the caller gets them back; the second is still empty
    // and is the caller's to fill.
    overlay.Add(first);
    overlay.Add(second);
    return {first, second};
}

void MobileGameWindows::Close() {
    if (!overlay_) return;
    // The close hook may read Panel and Overlay, which still describe the closing window.
    closePanel_(panel_);
    // The local reference keeps the element usable until it is removed, while the host already
    // reports that nothing is open.
    const ElementRef closing = std::move(overlay_);
    overlay_.reset();
    panel_ = GameMenuPanel::None;
    closing->RemoveFromHierarchy();
}

}  // namespace quorvel
