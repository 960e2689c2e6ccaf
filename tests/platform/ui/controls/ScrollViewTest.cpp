/*
 * Puts a vertical scroll view in a simulated panel and checks its offset limits, gliding, elastic
 * pull, fling, taking over of presses and passing on of the wheel. The fixture builds a new panel,
 * view and rows for each test, so no offset or speed carries over. Drags and wheel turns change
 * the offset at once, while layout and gliding advance when the panel is stepped. That is why
 * tests mix pointer calls with steps of one frame, and step again before reading positions or
 * scroller visibility.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel::ui {
namespace {

// Seconds per simulated step. Moving 20 px per step therefore means a finger speed of 1200 px/s.
constexpr double Frame = 1.0 / 60;

// A 200 x 100 vertical scroll view at the panel's top-left holding ten 50 px rows: 400 px to scroll.
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Root().Style().SetAlignItems(Align::FlexStart);
        view = &ui.Root().Create<ScrollView>();
        view->Style().SetWidth(200);
        view->Style().SetHeight(100);
        for (int i = 0; i < 10; ++i) {
            auto& row = view->Content().Create<Element>();
            row.Style().SetHeight(50);
            rows.push_back(&row);
        }
        ui.Step();
    }
    // Drags from y0 to y1 in steps of `step` px, one frame apart, and releases where it ended.
    void Drag(float y0, float y1, float step) {
        ui.Down({100, y0});
        float y = y0;
        while (y != y1) {
            // Limiting the step to y1 makes the last one land exactly on it, which the float
            // comparison ending the loop relies on: from 90 to 50 in steps of 15, y goes 75, 60,
            // 50. The step must be positive, or the loop never ends.
            y = y1 > y0 ? std::min(y + step, y1) : std::max(y - step, y1);
            ui.Step(Frame);
            ui.Move({100, y});
        }
        ui.Up({100, y});
    }

    testing::ControlsPanel ui;
    ScrollView* view = nullptr;
    std::vector<Element*> rows;
};

TEST_F(ScrollViewTest, OffsetIsClampedMovesTheContentAndShowsTheScroller) {
    ui.Step();  // scrollers follow the layout one frame later
    EXPECT_EQ(view->MaxScrollOffset(), (Vec2{0, 400}));
    EXPECT_TRUE(view->VerticalScroller().IsDisplayed());
    EXPECT_FALSE(view->HorizontalScroller().IsDisplayed());
    view->SetScrollOffset({30, 120});
    // The rows are no wider than the view, so the horizontal limit is 0 and the 30 is dropped.
    EXPECT_EQ(view->ScrollOffset(), (Vec2{0, 120}));
    view->SetScrollOffset({0, 1000});
    ui.Step();
    EXPECT_EQ(view->ScrollOffset(), (Vec2{0, 400}));
    // The last row starts at 9 * 50 = 450 in the content, so at offset 400 it stands at 50 and
    // ends at the view's lower edge.
    EXPECT_FLOAT_EQ(rows[9]->WorldBound().y, 50);
    // Scrolling to a row brings it just into view, from either side.
    view->ScrollTo(*rows[2]);
    // Row 2 spans 100 to 200, above what offset 400 shows, so its top is aligned with the view's
    // top.
    EXPECT_EQ(view->ScrollOffset(), (Vec2{0, 100}));
    ui.Step();
    view->ScrollTo(*rows[5]);
    // Row 5 ends at 300, below the shown range of 100 to 200, so its bottom is aligned: 300 - 100
    // = 200.
    EXPECT_EQ(view->ScrollOffset(), (Vec2{0, 200}));
    // Content that fits hides an automatic scroller, never an always visible one.
    for (std::size_t i = 2; i < rows.size(); ++i) rows[i]->SetDisplayed(false);
    // Two rows of 50 px are left, exactly the view's height, so the limit falls to 0 and takes the
    // offset of 200 with it. The second step is for the scroller, which lags the layout.
    ui.Step();
    ui.Step();
    EXPECT_EQ(view->ScrollOffset(), (Vec2{0, 0}));
    EXPECT_FALSE(view->VerticalScroller().IsDisplayed());
    view->SetVerticalScrollerVisibility(ScrollerVisibility::AlwaysVisible);
    ui.Step();
    EXPECT_TRUE(view->VerticalScroller().IsDisplayed());
}

TEST_F(ScrollViewTest, ReleasedWithSpeedItGlidesSlowsDownAndStops) {
    Drag(90, 50, 10);  // 600 px/s
    float released = view->ScrollOffset().y;
    EXPECT_FLOAT_EQ(released, 30);  // the first 10 px only started the drag
    // The huge first step lets the first gliding frame pass the comparison with the step before
    // it.
    float previous = released, previousStep = 1e9f;
    int frames = 0;
    // The cap of 600 frames, ten seconds, turns a glide that never ends into a failure instead of
    // a hang.
    while (view->Velocity().y > 0 && frames < 600) {
        ui.Step(Frame);
        float moved = view->ScrollOffset().y - previous;
        EXPECT_GE(moved, 0);
        EXPECT_LE(moved, previousStep + 1e-3f);  // never speeds up
        previous = view->ScrollOffset().y;
        previousStep = moved;
        ++frames;
    }
    EXPECT_GT(previous, released + 100);
    EXPECT_LE(previous, 400);
    EXPECT_LT(frames, 600);
    ui.Step(1);
    EXPECT_FLOAT_EQ(view->ScrollOffset().y, previous);  // stopped for good
}

TEST_F(ScrollViewTest, PullingPastTheTopStretchesAndSpringsBackUnlessClamped) {
    for (TouchScrollBehavior behavior : {TouchScrollBehavior::Elastic, TouchScrollBehavior::Clamped}) {
        SCOPED_TRACE(behavior == TouchScrollBehavior::Elastic ? "elastic" : "clamped");
        view->SetBehavior(behavior);
        view->SetScrollOffset({});
        ui.Down({100, 10});
        ui.Step(Frame);
        ui.Move({100, 30});
        ui.Step(Frame);
        ui.Move({100, 90});
        float pulled = view->ScrollOffset().y;
        if (behavior == TouchScrollBehavior::Elastic) {
            EXPECT_LT(pulled, 0);
            EXPECT_GT(pulled, -60);  // less than the finger moved
        } else {
            EXPECT_EQ(pulled, 0);
        }
        ui.Up({100, 90});
        for (int i = 0; i < 60; ++i) {
            ui.Step(Frame);
            // When elastic, the offset may neither stretch further than the pull nor swing past 0
            // into the content. When clamped, pulled is 0, so both bounds hold it at 0.
            EXPECT_GE(view->ScrollOffset().y, pulled);
            EXPECT_LE(view->ScrollOffset().y, 0);
        }
        EXPECT_EQ(view->ScrollOffset().y, 0);
    }
}

TEST_F(ScrollViewTest, FlingIntoTheEndStopsThereOrOvershootsAndReturns) {
    for (TouchScrollBehavior behavior : {TouchScrollBehavior::Clamped, TouchScrollBehavior::Elastic}) {
        SCOPED_TRACE(behavior == TouchScrollBehavior::Elastic ? "elastic" : "clamped");
        view->SetBehavior(behavior);
        // Only 50 px remain to the end, so a drag of 80 px in fast steps is sure to run into it.
        view->SetScrollOffset({0, 350});
        ui.Step();
        Drag(90, 10, 20);
        // Both behaviors come to rest at 400, so it takes the peak along the way to tell an
        // overshoot from a hard stop.
        float furthest = 0;
        for (int i = 0; i < 120; ++i) {
            ui.Step(Frame);
            furthest = std::max(furthest, view->ScrollOffset().y);
        }
        if (behavior == TouchScrollBehavior::Clamped)
            EXPECT_EQ(furthest, 400);
        else
            EXPECT_GT(furthest, 400);
        EXPECT_EQ(view->ScrollOffset().y, 400);
        EXPECT_EQ(view->Velocity().y, 0);
    }
}

TEST_F(ScrollViewTest, DragTakesThePressFromAButtonAndSwallowsTheClick) {
    int clicks = 0, rowClicks = 0;
    auto& button = rows[0]->Create<Button>("Go", [&] { ++clicks; });
    button.Style().SetHeight(50);
    rows[1]->RegisterCallback<ClickEvent>([&](ClickEvent&) { ++rowClicks; });
    ui.Step();
    ui.Tap({100, 25});
    EXPECT_EQ(clicks, 1);
    // A drag starting on the button scrolls and does not click, even released over the button.
    ui.Down({100, 40});
    ui.Step(Frame);
    ui.Move({100, 20});
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(view->HasPointerCapture(1));
    ui.Step(Frame);
    // Back where it was pressed: a button judging by the release position alone would click here.
    ui.Move({100, 40});
    // A second of rest leaves the release without speed, so no glide shifts the rows for the taps
    // below.
    ui.Step(1);
    ui.Up({100, 40});
    EXPECT_EQ(clicks, 1);
    // Small movements stay taps; a drag over a plain row reaches nobody either.
    view->SetScrollOffset({});
    ui.Down({100, 75});
    ui.Move({100, 70});
    ui.Up({100, 70});
    EXPECT_EQ(rowClicks, 1);
    // Press and release both lie in row 1, which spans 50 to 100, so it is the drag and not the
    // position that withholds the click.
    Drag(75, 55, 20);
    EXPECT_EQ(rowClicks, 1);
}

TEST_F(ScrollViewTest, WheelScrollsUntilTheEndThenPassesOn) {
    int outer = 0;
    // The root hears the wheel events that bubble up past the view, so outer counts those the view
    // did not use.
    ui.Root().RegisterCallback<WheelEvent>([&](WheelEvent&) { ++outer; });
    ui.panel.Wheel(ui.panel.PanelToScreen({100, 50}), {0, 2});
    EXPECT_EQ(view->ScrollOffset(), (Vec2{0, 2 * ScrollView::WheelStep}));
    EXPECT_EQ(outer, 0);
    ui.panel.Wheel(ui.panel.PanelToScreen({100, 50}), {0, -10});
    EXPECT_EQ(view->ScrollOffset(), (Vec2{0, 0}));
    ui.panel.Wheel(ui.panel.PanelToScreen({100, 50}), {0, -1});
    // The count is also proof for the turn of -10: it went beyond the start, but it moved the view
    // and so was not passed on.
    EXPECT_EQ(outer, 1);
}

}  // namespace
}  // namespace quorvel::ui
