/*
 * Builds a fixed page out of absolutely placed elements, so that every pixel area can be worked
 * out from the constants. The constructor fills the panel's root, lays it out once and then
 * scrolls; afterwards only the button changes the page's state, by counting clicks.
 */
#include "support/FixturePage.h"

#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "platform/ui/Texture.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel {
namespace {

// The rectangle is relative to the parent, not to the panel. Returns the element in its own type,
// so the caller can go on to style it.
template <class T>
T& Place(ui::Element& parent, std::shared_ptr<T> element, const ui::Rect& rect) {
    ui::InlineStyle& style = element->Style();
    style.SetPosition(ui::Position::Absolute);
    style.SetLeft(rect.x);
    style.SetTop(rect.y);
    style.SetWidth(rect.width);
    style.SetHeight(rect.height);
    return parent.Add(std::move(element));
}

// Red, green / blue, white, rows top to bottom.
std::shared_ptr<ui::Texture> Quadrants() {
    return std::make_shared<ui::Texture>(
        2, 2, std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
}

}  // namespace

FixturePage::FixturePage(ui::Panel& panel) : quadrants_(Quadrants()) {
    ui::Element& root = panel.Root();
    root.Style().SetBackgroundColor(Page);

    auto& header = Place(root, std::make_shared<ui::Element>(), HeaderRect);
    header.Style().SetBackgroundColor(Header);
    auto& title = Place(root, std::make_shared<ui::Label>("Quorvel fixture page"), TitleRect);
    title.Style().SetFontSize(32);
    title.Style().SetColor({1, 1, 1, 1});

    // The callback holds a pointer to this page, so the page must live at its address for as long
    // as the button can be clicked.
    button_ = std::make_shared<ui::Button>("Press", [this] { ++clicks_; });
    Place(root, button_, ButtonRect);
    button_->Style().SetBackgroundColor(ButtonFill);
    button_->Style().SetFontSize(28);
    button_->Style().SetColor({1, 1, 1, 1});
    button_->Style().SetTextAlign(ui::TextAlign::Center);
    button_->Style().SetVerticalAlign(ui::TextVerticalAlign::Middle);

    auto image = std::make_shared<ui::Image>();
    image->SetTexture(quadrants_);
    // Stretch fills the 128 x 128 rectangle from the 2 x 2 texture, 64 pixels a side for each
    // texel.
    image->SetScaleMode(ui::ScaleMode::Stretch);
    Place(root, image, ImageRect);

    auto& circle = Place(root, std::make_shared<ui::Element>(), CircleRect);
    // Draws in the element's own coordinates: the centre is (100, 100), and radius 80 leaves 20
    // pixels free on each side.
    circle.SetCustomDraw([](ui::Painter& painter, const ui::Rect& local) {
        painter.BeginPath();
        painter.Circle({local.width / 2, local.height / 2}, 80);
        painter.Fill(Circle);
    });

    auto& clip = Place(root, std::make_shared<ui::Element>(), ClipRect);
    clip.Style().SetOverflow(ui::Overflow::Hidden);
    // 300 x 300 in a 200 x 200 box, from -50 to 250, so the clip is tested on all four sides.
    auto& child = Place(clip, std::make_shared<ui::Element>(), {-50, -50, ClipRect.width + 100, ClipRect.height + 100});
    child.Style().SetBackgroundColor(Overflowing);

    // Lies over the root's background alone, so its area shows the blend of those two colours.
    auto& veil = Place(root, std::make_shared<ui::Element>(), VeilRect);
    veil.Style().SetBackgroundColor(Veil);

    auto& scroll = Place(root, std::make_shared<ui::ScrollView>(), ScrollRect);
    scroll.SetVerticalScrollerVisibility(ui::ScrollerVisibility::AlwaysVisible);
    ui::Element& content = scroll.Content();
    content.Style().SetHeight(ScrollContentHeight);
    content.Style().SetBackgroundColor(ScrollContent);
    Place(content, std::make_shared<ui::Element>(), MarkerRect).Style().SetBackgroundColor(ScrollMarker);
    ui::Element& scroller = scroll.VerticalScroller();
    scroller.Style().SetWidth(ScrollerWidth);
    scroller.Style().SetBackgroundColor(ScrollerTrack);
    scroller.ChildAt(0).Style().SetBackgroundColor(ScrollerThumb);
    panel.Update(0);
    // Content 600 tall in a view of 200 can scroll from 0 to 400, so 150 is kept as given. The
    // marker, at 200 in the content, then appears at 460 + 200 - 150 = 510 on the panel.
    scroll.SetScrollOffset({0, ScrollOffset});
}

}  // namespace quorvel
