/*
 * Looks through the scroll views of a panel and describes each displayed scroller that a person
 * could not make out. Views hidden by themselves or by an ancestor are passed over, then both
 * scrollers of the remaining views go through Fault. Fault gives the first problem it finds, so a
 * scroller adds at most one line.
 */
#include "support/ScrollerFaults.h"

#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel {
namespace {

// Thinner than this, or fainter, a scroller is lost against the window behind it.
constexpr float Thinnest = 3;
constexpr float Faintest = 0.2f;

// Walks up to the root, since a hidden or fully transparent ancestor hides the element too.
bool Shown(const ui::Element& element) {
    for (const ui::Element* at = &element; at; at = at->Parent()) {
        if (!at->IsDisplayed() || !at->IsVisible() || at->Computed().visual.opacity <= 0) return false;
    }
    return true;
}

// What is wrong with one shown scroller, or "" when a person sees it and its thumb.
std::string Fault(const ui::Element& scroller, bool vertical) {
    const ui::Rect track = scroller.WorldBound();
    // Thickness is measured across the scrolling direction: a vertical scroller 2 wide and 400
    // high is too thin, while one exactly 3 wide passes.
    if ((vertical ? track.width : track.height) < Thinnest) return "is too thin to see";
    if (scroller.Computed().visual.backgroundColor.a < Faintest) return "has no colour";
    if (scroller.ChildCount() == 0) return "has no thumb";
    // The first child is taken as the thumb.
    const ui::Element& thumb = scroller.ChildAt(0);
    const ui::Rect bar = thumb.WorldBound();
    if (bar.width <= 0 || bar.height <= 0) return "has an empty thumb";
    if (thumb.Computed().visual.backgroundColor.a < Faintest) return "has a thumb with no colour";
    return {};
}

}  // namespace

std::vector<std::string> ScrollerFaults(ui::Panel& panel) {
    std::vector<std::string> faults;
    for (ui::ScrollView* view : panel.Root().QueryAll<ui::ScrollView>()) {
        if (!Shown(*view)) continue;
        for (const bool vertical : {true, false}) {
            const ui::Element& scroller = vertical ? view->VerticalScroller() : view->HorizontalScroller();
            // A scroller that is not displayed is no fault.
            if (!scroller.IsDisplayed()) continue;
            const std::string fault = Fault(scroller, vertical);
            if (fault.empty()) continue;
            std::string name = "ScrollView" + view->Name();
            for (const ui::Atom& style : view->Classes()) name += "." + std::string(style.Text());
            faults.push_back(std::string(vertical ? "the vertical" : "the horizontal") + " scroller of " + name + " " +
                             fault);
        }
    }
    return faults;
}

}  // namespace quorvel
