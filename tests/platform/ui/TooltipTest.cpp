/*
 * Plays pointer input and a hand-moved clock against a panel to check when a watched area's
 * tooltip appears, what it reads and what takes it away. The fixture builds the elements and
 * registers the area once. Each test then sends events made by At, lets time pass with Step, and
 * reads the outcome through Shown, which searches the live element tree. The table-driven tests
 * share one panel across their cases, so every case has to park the pointer and end its press
 * before the next one starts.
 */
#include "platform/ui/Tooltip.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Panel.h"
#include "platform/ui/PlacedBox.h"
#include "platform/ui/controls/Label.h"

namespace quorvel::ui {
namespace {

// A 400 x 300 panel holding a watched area (0,0 200x100) with two icons that have tooltips, one without, and an
// icon with a tooltip outside the area.
class TooltipTest : public ::testing::Test {
protected:
    TooltipTest() : panel({400, 300}, {400, 300}, 0.5f) {
        area = &Add(panel.Root(), "area", 0, 0, 200, 100);
        first = &Add(*area, "first", 10, 10, 20, 20);
        first->SetTooltip("Guard 30s");
        second = &Add(*area, "second", 40, 10, 20, 20);
        second->SetTooltip("Haste");
        Add(*area, "plain", 70, 10, 20, 20);
        Add(panel.Root(), "outside", 300, 10, 20, 20).SetTooltip("Outside");
        Tooltip::Watch(*area);
        held = {area->Shared(), first->Shared()};
        // An update at time 0 gives the new elements their layout before the first pointer event
        // has to find them.
        Step(0);
    }
    Element& Add(Element& parent, const char* name, float x, float y, float w, float h) {
        Element& e = testing::PlacedBox(parent, x, y, w, h);
        e.SetName(name);
        return e;
    }
    // The input carries the current clock, so build it after the Step it is meant to follow.
    PointerInput At(float x, float y, int pointer) { return {pointer, 0, panel.PanelToScreen({x, y}), now}; }
    // Takes a difference, while the panel gets the running total, so time never goes back between
    // updates.
    void Step(double seconds) {
        now += seconds;
        panel.Update(now);
    }
    // The shown tooltip's text, empty when none is shown.
    std::string Shown() {
        auto* label = panel.Root().Query<Label>({}, "tooltip");
        return label != nullptr ? label->Text() : std::string();
    }

    Panel panel;
    Element* area;
    Element* first;
    Element* second;
    std::vector<std::shared_ptr<Element>> held;  // kept alive while a case takes them off the panel
    double now = 0;
};

TEST_F(TooltipTest, ARestingPointerShowsTheTooltipBelowItsElementAfterTheDelay) {
    struct Case {
        const char* what;
        int pointer;
        bool press;
        // Expected text once the delay has passed; empty also skips the position check.
        std::string shown;
    };
    const std::vector<Case> cases{
        {"mouse hover", PointerInput::MousePointer, false, "Guard 30s"},
        {"mouse press and hold", PointerInput::MousePointer, true, "Guard 30s"},
        {"touch press and hold", 1, true, "Guard 30s"},
        {"a touch without a press does not hover", 1, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel.PointerMove(At(15, 15, c.pointer));
        if (c.press) panel.PointerDown(At(15, 15, c.pointer));
        // Stops 0.05 s short of the delay, then goes 0.05 s past it, which pins the delay from
        // both sides.
        Step(Tooltip::ShowDelaySeconds - 0.05);
        EXPECT_EQ(Shown(), "");
        Step(0.1);
        EXPECT_EQ(Shown(), c.shown);
        if (!c.shown.empty()) {
            const Rect bound = panel.Root().Query({}, "tooltip")->WorldBound();
            // The icon spans 10 to 30 on both axes and its area starts at 0,0, hence left edge 10
            // and lower edge 30.
            EXPECT_FLOAT_EQ(bound.x, 10);
            EXPECT_FLOAT_EQ(bound.y, 30 + Tooltip::Gap);
        }
        panel.PointerCancel(At(15, 15, c.pointer));
        panel.PointerMove(At(390, 290, c.pointer));
        Step(1);
        EXPECT_EQ(Shown(), "");
    }
}

TEST_F(TooltipTest, TheShownTextFollowsTheElement) {
    panel.PointerMove(At(15, 15, PointerInput::MousePointer));
    Step(0.6);
    first->SetTooltip("Guard 29s");
    // No pointer event follows the text change: the refresh interval alone has to bring it in.
    Step(Tooltip::RefreshSeconds + 0.01);
    EXPECT_EQ(Shown(), "Guard 29s");
    first->SetTooltip("");
    Step(Tooltip::RefreshSeconds + 0.01);
    EXPECT_EQ(Shown(), "");
}

TEST_F(TooltipTest, WhatHidesAShownTooltip) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string after;
    };
    const std::vector<Case> cases{
        {"moving to another icon starts its own delay", [&] { panel.PointerMove(At(45, 15, 0)); }, "Haste"},
        {"moving onto an icon without a tooltip", [&] { panel.PointerMove(At(75, 15, 0)); }, ""},
        {"leaving the area for a tooltip outside it", [&] { panel.PointerMove(At(305, 15, 0)); }, ""},
        {"lifting the pointer", [&] { panel.PointerUp(At(15, 15, 0)); }, ""},
        {"the element leaving the panel", [&] { first->RemoveFromHierarchy(); }, ""},
        {"the area leaving the panel", [&] { area->RemoveFromHierarchy(); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An earlier case may have detached these; held still owns them, so the same objects go
        // back.
        if (!first->IsAttached()) area->Insert(0, first->Shared());
        if (!area->IsAttached()) panel.Root().Insert(0, area->Shared());
        panel.PointerMove(At(15, 15, 0));
        panel.PointerDown(At(15, 15, 0));
        Step(0.6);
        ASSERT_EQ(Shown(), "Guard 30s");
        c.act();
        // Long enough for a refresh yet shorter than the show delay, so the old text is gone and
        // "Haste" is not due until the next Step.
        Step(Tooltip::RefreshSeconds + 0.01);
        EXPECT_EQ(Shown(), "");
        Step(0.6);
        EXPECT_EQ(Shown(), c.after);
        panel.PointerUp(At(390, 290, 0));
        panel.PointerMove(At(390, 290, 0));
        Step(0.01);
    }
}

}  // namespace
}  // namespace quorvel::ui
