#include "app/MobilePage.h"

#include <algorithm>

#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "content/MobileContentAssets.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {

MobilePage::MobilePage(ui::Element& root, const Device& device) : root_(root), device_(device) {
    sheet_ = MobileUi::LoadStyleSheet(StyleSheetPath);
    if (sheet_) root_.AddStyleSheet(sheet_);
}

MobilePage::~MobilePage() {
    if (sheet_) root_.RemoveStyleSheet(sheet_.get());
}

ui::Element& MobilePage::Show(bool landscapeArt) {
    auto surface = MobileUi::Element("safe-area");
    surface->SetPickingMode(ui::PickingMode::Ignore);
    Present(std::move(surface), landscapeArt);
    return *Surface;
}

void MobilePage::Present(std::shared_ptr<ui::Element> surface, bool landscapeArt) {
    LocalizedNotice.reset();
    notice_.reset();
    root_.Clear();
    root_.EnableClass("landscape-art", landscapeArt);
    root_.EnableClass("scene", !landscapeArt);
    if (landscapeArt && !landscapeBackground_) landscapeBackground_ = MobileContentAssets::LoadTexture(LandscapePath);
    root_.Style().SetBackgroundImage(landscapeArt ? landscapeBackground_ : nullptr);
    Surface = std::move(surface);
    root_.Add(Surface);
    RefreshSafeArea();
}

void MobilePage::ShowAgain(const std::shared_ptr<ui::Element>& surface,
                           const std::vector<std::shared_ptr<ui::Element>>& kept, bool landscapeArt) {
    const bool presented = surface != Surface;
    if (presented) {
        Present(surface, landscapeArt);
        // Whatever a page left disabled while it waited on the server starts enabled again, as a new one does.
        Surface->SetEnabled(true);
    }
    LocalizedNotice.reset();
    notice_.reset();
    const auto drop = [](const ui::Element& parent, auto keep) {
        const std::vector<std::shared_ptr<ui::Element>> children = parent.Children();
        for (const auto& child : children) {
            if (!keep(child)) child->RemoveFromHierarchy();
        }
    };
    drop(root_, [this](const auto& child) { return child == Surface; });
    drop(*Surface, [&kept](const auto& child) { return std::ranges::find(kept, child) != kept.end(); });
    // Presenting fitted the surface and the kept children already, and a current surface was fitted with them when
    // it was built; dropping the others changes no fit, so only a change of screen needs one.
    if (!presented) FitSafeArea();
}

std::shared_ptr<ui::Label> MobilePage::AddNotice(ui::Element& parent, const std::string& message,
                                                 const std::optional<std::string>& french) {
    // The line keeps its place while empty and never sizes the window it sits in (the slot's style), so a
    // message appearing moves nothing already on screen.
    auto slot = MobileUi::Element("notice-slot");
    notice_ = MobileUi::Text("", "notice");
    slot->Add(notice_);
    parent.Add(std::move(slot));
    SetNotice(message, french);
    return notice_;
}

void MobilePage::SetNotice(const std::string& message, const std::optional<std::string>& french) {
    if (french) {
        LocalizedNotice = std::pair(message, *french);
    } else {
        LocalizedNotice.reset();
    }
    if (!notice_) return;
    std::string text = french ? MobileLanguage::Text(message, *french) : message;
    notice_->SetVisible(!text.empty());
    notice_->SetText(std::move(text));
}

void MobilePage::RefreshLanguage() {
    if (!LocalizedNotice) return;
    const auto pair = *LocalizedNotice;
    SetNotice(pair.first, pair.second);
}

void MobilePage::FitSafeArea() {
    if (!Surface || !Surface->IsAttached()) return;
    const PixelSize screen = device_.ScreenSize();
    const PixelRect safe = device_.SafeArea();
    if (screen == lastScreenSize_ && safe == lastSafeArea_) return;
    lastScreenSize_ = screen;
    lastSafeArea_ = safe;
    // The panel is resized at layout, after this step: converting with its old size would fit the old screen.
    ui::Panel& panel = *Surface->GetPanel();
    panel.SetScreenSize({static_cast<float>(screen.width), static_cast<float>(screen.height)});

    // Screen points have their origin at the bottom left; the panel's conversion turns them top-down.
    const ui::Vec2 topLeft = panel.ScreenToPanel({safe.x, safe.y + safe.height});
    const ui::Vec2 bottomRight = panel.ScreenToPanel({safe.x + safe.width, safe.y});
    auto& style = Surface->Style();
    style.SetLeft(ui::Length::Px(topLeft.x));
    style.SetTop(ui::Length::Px(topLeft.y));
    style.SetWidth(ui::Length::Px(bottomRight.x - topLeft.x));
    style.SetHeight(ui::Length::Px(bottomRight.y - topLeft.y));
    // The left column and the minimap reach the screen's edges beyond the safe area.
    if (ui::Element* left = Surface->Query({}, "hud-left")) left->Style().SetLeft(ui::Length::Px(-topLeft.x));
    if (ui::Element* minimap = Surface->Query({}, "mobile-minimap")) {
        const float screenRight = panel.ScreenToPanel({static_cast<float>(screen.width), 0}).x;
        minimap->Style().SetRight(ui::Length::Px(bottomRight.x - screenRight));
    }
}

void MobilePage::RefreshSafeArea() {
    lastScreenSize_ = {0, 0};
    FitSafeArea();
}

ui::Rect MobilePage::Bounds() const {
    return root_.WorldBound();
}

void MobilePage::AddFullscreenOverlay(std::shared_ptr<ui::Element> element) {
    root_.Add(std::move(element));
}

}  // namespace quorvel
