/*
 * Checks how a button turns pointer events into clicks, and how a press-and-hold control can be
 * built on top of it. The ButtonTest cases press one button and end the press in different ways,
 * counting clicks through its callback. HoldButton then adds its own pointer callbacks and a
 * scheduled item to a button, and the PressAndHold tests compare its tap and hold counters after
 * each gesture. Time moves only through Step, so a hold can fire only while a test advances the
 * clock.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ScheduledItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ControlsTesting.h"

namespace quorvel::ui {
namespace {

// Members are public because the case lambdas reach them through a ButtonTest&, which protected
// access from a derived test class would not allow.
class ButtonTest : public ::testing::Test {
public:
    void SetUp() override {
        ui.Root().Style().SetAlignItems(Align::FlexStart);
        button = &ui.Root().Create<Button>("OK", [this] { ++clicks; });
        button->Style().SetWidth(100);
        button->Style().SetHeight(40);
        other = &ui.Root().Create<Element>();
        other->Style().SetHeight(40);
        other->Style().SetWidth(100);
        ui.Step();
    }
    Vec2 On() const { return {50, 20}; }
    // The button is 40 px high, so y = 60 is 20 px past its lower edge.
    Vec2 Off() const { return {50, 60}; }

    testing::ControlsPanel ui;
    Button* button = nullptr;
    Element* other = nullptr;
    int clicks = 0;
};

TEST_F(ButtonTest, ClickRunsOnceAndPressLooksActive) {
    ui.Down(On());
    EXPECT_TRUE(button->IsPressed());
    EXPECT_TRUE(button->HasPointerCapture(1));
    // PseudoStates is a bit mask, so the active bit is tested by itself and other states may be
    // set too.
    EXPECT_NE(button->PseudoStates() & PseudoActive, 0);
    ui.Up(On());
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    EXPECT_EQ(button->PseudoStates() & PseudoActive, 0);
    EXPECT_TRUE(button->HasClass("button"));
    EXPECT_EQ(button->Text(), "OK");
}

TEST_F(ButtonTest, PressEndingElsewhereCancelledOrLostDoesNotClick) {
    struct Case {
        const char* name;
        std::function<void(ButtonTest&)> end;
    };
    const Case cases[] = {
        {"released off the button", [](ButtonTest& t) { t.ui.Up(t.Off()); }},
        {"pointer cancelled", [](ButtonTest& t) { t.ui.Cancel(t.On()); }},
        {"capture taken, released on the button",
         [](ButtonTest& t) {
             // Another element takes the pointer the button had captured. That alone must end the
             // press, even though the release still lands on the button.
             t.other->CapturePointer(1);
             t.ui.Up(t.On());
         }},
        {"disabled while pressed",
         [](ButtonTest& t) {
             t.button->SetEnabled(false);
             t.ui.Up(t.On());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        button->SetEnabled(true);
        clicks = 0;
        ui.Down(On());
        c.end(*this);
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(button->IsPressed());
        // The next press clicks again.
        button->SetEnabled(true);
        ui.Tap(On());
        // The count was still 0 after the broken-off press, so 1 means this tap alone clicked. In
        // the capture case it also shows that the other element no longer holds the pointer.
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(ButtonTest, SlidingOffAndBackKeepsThePress) {
    ui.Down(On());
    ui.Move(Off());
    // Leaving the button does not end the press; where the pointer is released decides whether it
    // clicks.
    EXPECT_TRUE(button->IsPressed());
    ui.Move(On());
    ui.Up(On());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, SecondFingerDoesNotTakeOverThePress) {
    ui.Down(On(), 1);
    ui.Down(On(), 2);
    // Pointer 2 never owned the press, so its release neither clicks nor frees the capture of
    // pointer 1.
    ui.Up(On(), 2);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(button->HasPointerCapture(1));
    ui.Up(On(), 1);
    EXPECT_EQ(clicks, 1);
}

// The press-and-hold shape item cells and roster rows use: a tap clicks; a press held long enough runs the
// hold instead and swallows the click that ends it; moving away, cancelling or losing the capture drops it.
class HoldButton {
public:
    static constexpr double HoldSeconds = 0.55;
    static constexpr float CancelDistance = 10;

    // The callbacks keep this and references to both counters, so the object must not move, and it
    // and the counters must live as long as the button can receive events.
    HoldButton(Element& parent, int& taps, int& holds) : button(parent.Create<Button>()) {
        button.SetClicked([this, &taps] {
            // Reads and clears the flag in one go: the click that ends a hold is dropped, and the
            // one after it counts again.
            if (!std::exchange(consumed, false)) ++taps;
        });
        button.RegisterCallback<PointerDownEvent>(
            [this, &holds](PointerDownEvent& e) {
                // A tracked value of -1 means no press is followed; while one is, further fingers
                // are ignored.
                if (e.button != 0 || tracked >= 0) return;
                // A hold that fired but ended without a click, as on a cancel, would otherwise
                // leave the flag set and swallow the next tap.
                consumed = false;
                tracked = e.pointerId;
                origin = e.position;
                hold = button.Schedule(
                    [this, &holds] {
                        consumed = true;
                        ++holds;
                    },
                    HoldSeconds);
            },
            Phase::TrickleDown);
        button.RegisterCallback<PointerMoveEvent>([this](PointerMoveEvent& e) {
            Vec2 d = e.position - origin;
            // Compares squares to avoid a root, measured from the press point rather than the last
            // move: 11 px gives 121 > 100 and drops the hold, exactly 10 px keeps it.
            if (d.x * d.x + d.y * d.y > CancelDistance * CancelDistance) Cancel(e.pointerId);
        });
        button.RegisterCallback<PointerUpEvent>([this](PointerUpEvent& e) { Cancel(e.pointerId); });
        button.RegisterCallback<PointerCancelEvent>([this](PointerCancelEvent& e) { Cancel(e.pointerId); });
        button.RegisterCallback<PointerCaptureOutEvent>([this](PointerCaptureOutEvent& e) { Cancel(e.pointerId); });
    }

    Button& button;

private:
    // Acts once per press: tracked is -1 afterwards, so a later event for the same pointer returns
    // early. It leaves consumed alone, so the click of a finished hold is swallowed whichever
    // callback runs first.
    void Cancel(int pointerId) {
        if (pointerId != tracked) return;
        // Resetting the shared pointer gives up just this owner; Pause is what stops the item.
        if (hold) hold->Pause();
        hold.reset();
        tracked = -1;
    }
    bool consumed = false;
    int tracked = -1;
    Vec2 origin;
    std::shared_ptr<ScheduledItem> hold;
};

TEST(PressAndHold, HoldRunsOnceAndSwallowsTheClickWhileCancelledHoldsNeverFire) {
    struct Case {
        const char* name;
        std::function<void(testing::ControlsPanel&, Element& thief)> during;  // between press and release
        int taps;
        int holds;
    };
    const Case cases[] = {
        {"quick tap", [](auto&, auto&) {}, 1, 0},
        {"held", [](testing::ControlsPanel& ui, auto&) { ui.Step(0.6); }, 0, 1},
        {"moved 11 px, then held",
         [](testing::ControlsPanel& ui, auto&) {
             // x goes from 50 to 61, beyond the 10 px limit but still on the 100 px wide button,
             // so the release counts as a tap.
             ui.Move({61, 20});
             ui.Step(0.6);
         },
         1, 0},
        {"capture lost to a scroll-like parent, then held",
         [](testing::ControlsPanel& ui, Element& thief) {
             // The button loses its press along with the hold, so neither counter moves.
             thief.CapturePointer(1);
             ui.Step(0.6);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::ControlsPanel ui;
        ui.Root().Style().SetAlignItems(Align::FlexStart);
        int taps = 0, holds = 0;
        HoldButton cell(ui.Root(), taps, holds);
        cell.button.Style().SetWidth(100);
        cell.button.Style().SetHeight(40);
        ui.Step();
        ui.Down({50, 20});
        ui.Step(0.1);
        c.during(ui, ui.Root());
        ui.Up({50, 20});
        ui.Step(1);  // a dropped hold stays dropped
        EXPECT_EQ(taps, c.taps);
        EXPECT_EQ(holds, c.holds);
    }
}

TEST(PressAndHold, CancelledPointerDropsTheHold) {
    testing::ControlsPanel ui;
    ui.Root().Style().SetAlignItems(Align::FlexStart);
    int taps = 0, holds = 0;
    HoldButton cell(ui.Root(), taps, holds);
    cell.button.Style().SetWidth(100);
    cell.button.Style().SetHeight(40);
    ui.Step();
    ui.Down({50, 20});
    // 0.3 s is short of the 0.55 s hold; the full second after the cancel would let a surviving
    // hold fire.
    ui.Step(0.3);
    ui.Cancel({50, 20});
    ui.Step(1);
    EXPECT_EQ(holds, 0);
    EXPECT_EQ(taps, 0);
    // The button still works afterwards.
    ui.Down({50, 20});
    ui.Step(0.6);
    ui.Up({50, 20});
    // The total over both presses, so it also proves that the cancelled one added nothing.
    EXPECT_EQ(holds, 1);
    EXPECT_EQ(taps, 0);
}

}  // namespace
}  // namespace quorvel::ui
