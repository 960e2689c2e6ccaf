/*
 * Feeds a small element tree with pointer, key, text and clock input and checks what reaches which
 * element, and in what order. The shared fixture lays out three boxes, turns panel points into
 * screen input and gathers callback lines in one log, which tests clear between stages so that a
 * comparison covers only the latest input. Two clocks are in play: pointer input carries its own
 * times, while scheduled callbacks run from the time passed to Update. The scaling test stands
 * apart and builds a panel per screen size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/PlacedBox.h"
#include "platform/ui/ScheduledItem.h"

namespace quorvel::ui {
namespace {

// A 400 x 300 panel at scale 1 holding outer (0,0 200x200) > inner (10,10 50x50), and a sibling at (200,0).
class PanelEvents : public ::testing::Test {
protected:
    // Screen and reference size are equal, so the scale is 1 whatever the match value. The closing
    // Update lays out the boxes, which picking depends on, and starts the clock at 0.
    PanelEvents() : panel({400, 300}, {400, 300}, 0.5f) {
        panel.Root().SetName("root");
        outer = &Add(panel.Root(), "outer", 0, 0, 200, 200);
        inner = &Add(*outer, "inner", 10, 10, 50, 50);
        sibling = &Add(panel.Root(), "sibling", 200, 0, 100, 100);
        panel.Update(0);
    }
    Element& Add(Element& parent, const char* name, float x, float y, float w, float h) {
        Element& e = testing::PlacedBox(parent, x, y, w, h);
        e.SetName(name);
        return e;
    }
    // Panel point to pointer input (screen origin bottom-left).
    PointerInput At(float x, float y, int pointer = 1, double time = 0, int button = 0) {
        // The y axis flips on the way: panel point (20, 20) becomes screen point (20, 280) on this
        // 300 high panel.
        return {pointer, button, panel.PanelToScreen({x, y}), time};
    }
    template <class E>
    void Log(Element& e, const std::string& what, Phase phase = Phase::BubbleUp) {
        // The element is held by reference and its name is read when the event fires, so it must
        // still exist then.
        e.RegisterCallback<E>([this, what, &e](E&) { log.push_back(e.Name() + " " + what); }, phase);
    }

    Panel panel;
    Element* outer;
    Element* inner;
    Element* sibling;
    std::vector<std::string> log;
};

TEST_F(PanelEvents, TrickleDownThenBubbleUpThenDefaultStops) {
    for (Element* e : {&panel.Root(), outer, inner}) {
        Log<PointerDownEvent>(*e, "trickle", Phase::TrickleDown);
        Log<PointerDownEvent>(*e, "bubble");
    }
    panel.PointerDown(At(20, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"root trickle", "outer trickle", "inner trickle", "inner bubble",
                                             "outer bubble", "root bubble"}));
    // StopPropagation lets the current element's other callbacks run; StopImmediatePropagation does not.
    log.clear();
    // Registered before "second" on the same element and phase, so it runs first. Stopping in the
    // trickle phase also keeps the event from inner, further down the path.
    outer->RegisterCallback<PointerUpEvent>(
        [&](auto& e) {
            log.push_back("outer first");
            e.StopPropagation();
        },
        Phase::TrickleDown);
    Log<PointerUpEvent>(*outer, "second", Phase::TrickleDown);
    Log<PointerUpEvent>(*inner, "never", Phase::TrickleDown);
    panel.PointerUp(At(20, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"outer first", "outer second"}));
    log.clear();
    inner->RegisterCallback<PointerMoveEvent>([&](auto& e) {
        log.push_back("inner first");
        e.StopImmediatePropagation();
    });
    Log<PointerMoveEvent>(*inner, "second");
    Log<PointerMoveEvent>(*outer, "never");
    panel.PointerMove(At(21, 20));
    EXPECT_EQ(log, (std::vector<std::string>{"inner first"}));
}

TEST_F(PanelEvents, LocalPositionsAndPickingModes) {
    Vec2 local;
    // localPosition is relative to the element whose callback runs, not to the one hit: inner is
    // the target, yet outer, at the panel's origin, reads (25, 30).
    outer->RegisterCallback<PointerDownEvent>([&](auto& e) { local = e.localPosition; });
    panel.PointerDown(At(25, 30));
    EXPECT_EQ(local, (Vec2{25, 30}));
    EXPECT_EQ(panel.Pick({25, 30}), inner);
    inner->SetPickingMode(PickingMode::Ignore);
    EXPECT_EQ(panel.Pick({25, 30}), outer);
    outer->SetPickingMode(PickingMode::Ignore);
    EXPECT_EQ(panel.Pick({25, 30}), &panel.Root());
    inner->SetPickingMode(PickingMode::Position);
    EXPECT_EQ(panel.Pick({25, 30}), inner);  // children of an ignored element stay pickable
    sibling->BringToFront();
    sibling->Style().SetLeft(0);
    panel.Update(0);
    EXPECT_EQ(panel.Pick({25, 30}), sibling);  // topmost wins
    sibling->SetVisible(false);
    panel.Update(0);
    EXPECT_EQ(panel.Pick({25, 30}), inner);
    EXPECT_EQ(panel.Pick({-1, 30}), nullptr);
}

TEST_F(PanelEvents, CaptureRedirectsUntilReleasedAndLossIsReported) {
    inner->RegisterCallback<PointerDownEvent>([&](auto& e) { inner->CapturePointer(e.pointerId); });
    Log<PointerMoveEvent>(*inner, "move");
    Log<PointerMoveEvent>(*sibling, "move");
    Log<PointerCaptureOutEvent>(*inner, "lost");
    Log<PointerUpEvent>(*inner, "up");
    Log<ClickEvent>(*inner, "click");
    Log<ClickEvent>(panel.Root(), "click");
    panel.PointerDown(At(20, 20));
    EXPECT_TRUE(inner->HasPointerCapture(1));
    panel.PointerMove(At(250, 50));  // over the sibling, still delivered to the capturing element
    // Release ends the capture by itself: the holder gets the up event, then the loss report, and
    // the click comes last.
    panel.PointerUp(At(250, 50));
    // Released outside: the click goes to the common ancestor of press and release.
    EXPECT_EQ(log, (std::vector<std::string>{"inner move", "inner up", "inner lost", "root click"}));
    EXPECT_FALSE(inner->HasPointerCapture(1));
    // Capture is lost when another element takes it and when the holder leaves the tree.
    log.clear();
    panel.PointerDown(At(20, 20));
    sibling->CapturePointer(1);
    EXPECT_EQ(log, (std::vector<std::string>{"inner lost"}));
    log.clear();
    // This also takes the capture from sibling, but only inner has a capture-out callback, so the
    // one entry below comes from the removal.
    inner->CapturePointer(1);
    inner->RemoveFromHierarchy();
    EXPECT_EQ(log, (std::vector<std::string>{"inner lost"}));
    EXPECT_EQ(panel.PointerCapture(1), nullptr);
}

TEST_F(PanelEvents, ClickCountsQuickPressesAtOnePlace) {
    std::vector<int> counts;
    inner->RegisterCallback<ClickEvent>([&](auto& e) { counts.push_back(e.clickCount); });
    auto tap = [&](float x, double t) {
        panel.PointerDown(At(x, 20, 0, t));
        panel.PointerUp(At(x, 20, 0, t + 0.05));
    };
    // Counting goes by the times in the input, as Update isn't called here. The first three
    // presses are at most 2 px and 0.3 s apart, so the count climbs to 3. The fourth is 18 px away
    // and the fifth comes 1.1 s later, and either one alone restarts it at 1.
    tap(20, 1.0);
    tap(22, 1.3);
    tap(22, 1.6);
    tap(40, 1.9);  // moved too far
    tap(40, 3.0);  // too late
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 1}));
    inner->SetEnabled(false);
    tap(20, 5);
    EXPECT_EQ(counts.size(), 5u);  // disabled elements get no clicks
}

TEST_F(PanelEvents, HoverEnterLeaveAndStates) {
    for (Element* e : {outer, inner, sibling}) {
        Log<PointerEnterEvent>(*e, "enter");
        Log<PointerLeaveEvent>(*e, "leave");
    }
    // Pointer 0 moves without a press. Enter events run from the outside in; the leave events at
    // the end of the test run from the inside out.
    panel.PointerMove(At(20, 20, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"outer enter", "inner enter"}));
    EXPECT_TRUE(outer->PseudoStates() & PseudoHover);
    log.clear();
    panel.PointerMove(At(100, 100, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"inner leave"}));
    log.clear();
    panel.PointerMove(At(250, 50, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"outer leave", "sibling enter"}));
    EXPECT_FALSE(outer->PseudoStates() & PseudoHover);
    // A touch stops hovering when lifted; the active state lasts while pressed.
    log.clear();
    // Pointer 3 is tracked apart from pointer 0, which still rests on sibling: the log shows no
    // leave there.
    panel.PointerDown(At(20, 20, 3));
    EXPECT_TRUE(inner->PseudoStates() & PseudoActive);
    EXPECT_TRUE(outer->PseudoStates() & PseudoActive);
    panel.PointerUp(At(20, 20, 3));
    EXPECT_FALSE(inner->PseudoStates() & (PseudoActive | PseudoHover));
    EXPECT_EQ(log, (std::vector<std::string>{"outer enter", "inner enter", "inner leave", "outer leave"}));
}

// A focusable element with a keyboard request whose text lets the test recognise it in the
// handler.
class TextBox final : public Element {
public:
    TextBox() { SetFocusable(true); }
    KeyboardRequest request{KeyboardKind::Email, false, false, "a@b"};

protected:
    std::optional<KeyboardRequest> KeyboardRequestFor() const override { return request; }
};

TEST_F(PanelEvents, FocusFollowsPressesAndKeysGoToTheFocusedElement) {
    // The box sits in inner's normal flow and so starts at (10, 10), where the press at (15, 15)
    // lands on it.
    auto& box = inner->Create<TextBox>();
    box.Style().SetHeight(20);
    std::vector<std::string> keyboard;
    panel.SetKeyboardHandler([&](const KeyboardRequest* r) { keyboard.push_back(r ? r->text : "hidden"); });
    panel.Update(0);
    Log<FocusInEvent>(*outer, "focusin");
    Log<FocusOutEvent>(*outer, "focusout");
    Log<KeyDownEvent>(panel.Root(), "key");
    std::string typed;
    box.RegisterCallback<TextInputEvent>([&](auto& e) { typed += e.text; });
    panel.PointerDown(At(15, 15));
    EXPECT_EQ(panel.FocusedElement(), &box);
    EXPECT_TRUE(box.HasFocus());
    panel.KeyDown({Key::Enter});
    panel.TextInput("é1");
    EXPECT_EQ(typed, "é1");
    panel.PointerDown(At(300, 250));  // nothing focusable there
    EXPECT_EQ(panel.FocusedElement(), nullptr);
    panel.TextInput("lost");
    EXPECT_EQ(typed, "é1");
    EXPECT_EQ(log, (std::vector<std::string>{"outer focusin", "root key", "outer focusout"}));
    EXPECT_EQ(keyboard, (std::vector<std::string>{"a@b", "hidden"}));
    // Focused again from code first; after the press outside, the check below would hold even if
    // disabling did nothing.
    box.Focus();
    box.SetEnabled(false);
    EXPECT_EQ(panel.FocusedElement(), nullptr);
}

TEST_F(PanelEvents, ScheduledCallbacksRunOnTheManualTimeOnlyWhileAttached) {
    std::vector<std::string> runs;
    // Delays count from the clock's current time, 0 here. The third argument is a repeat interval;
    // without it the item runs once and turns inactive.
    auto once = inner->Schedule([&] { runs.push_back("once"); }, 0.55);
    auto every = inner->Schedule([&] { runs.push_back("every"); }, 0.1, 0.2);
    // The next run is counted from the actual one, not from the missed slots: 0.549 + 0.2 = 0.749.
    // So 0.748 is still too early, although the original rhythm had a slot at 0.7.
    panel.Update(0.549);  // "every" was due at 0.1, 0.3 and 0.5: it runs once and skips what it missed
    EXPECT_EQ(runs, (std::vector<std::string>{"every"}));
    panel.Update(0.55);
    panel.Update(0.748);
    EXPECT_EQ(runs, (std::vector<std::string>{"every", "once"}));
    panel.Update(0.749);
    EXPECT_EQ(runs, (std::vector<std::string>{"every", "once", "every"}));
    runs.clear();
    every->Pause();
    panel.Update(2);
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(once->IsActive());
    // Detached elements hold their callbacks; re-attaching restarts the delay.
    auto keep = inner->Shared();
    inner->RemoveFromHierarchy();
    once->ExecuteLater(0.5);
    panel.Update(3);
    EXPECT_TRUE(runs.empty());
    // Added back at clock time 3, so the 0.5 delay set while detached ends at 3.5; time spent
    // outside the tree doesn't count.
    outer->Add(keep);
    panel.Update(3.4);
    EXPECT_TRUE(runs.empty());
    panel.Update(3.5);
    EXPECT_EQ(runs, (std::vector<std::string>{"once"}));
}

// The press-and-hold pattern controls build on: a hold scheduled at press time, cancelled by moving away,
// by release or by losing the pointer.
TEST_F(PanelEvents, PressAndHoldFiresOnceAndCancelsOnMoveOrCaptureLoss) {
    std::shared_ptr<ScheduledItem> hold;
    int tracked = -1;
    Vec2 origin;
    int held = 0, clicks = 0;
    bool consumed = false;
    // Reached from move, up and capture loss, so it can run more than once per press. The id check
    // drops other fingers, and as tracked goes back to -1, a second call for the same press does
    // nothing.
    auto cancel = [&](int pointer) {
        if (pointer != tracked) return;
        if (hold) hold->Pause();
        hold.reset();
        tracked = -1;
    };
    // Trickle-down callbacks run ahead of the bubbling ones, so the hold is armed before other
    // press handling. A negative tracked means no press is being followed.
    inner->RegisterCallback<PointerDownEvent>(
        [&](auto& e) {
            if (e.button != 0 || tracked >= 0) return;
            consumed = false;
            tracked = e.pointerId;
            origin = e.position;
            inner->CapturePointer(e.pointerId);
            hold = inner->Schedule([&] { consumed = true, ++held; }, 0.55);
        },
        Phase::TrickleDown);
    inner->RegisterCallback<PointerMoveEvent>([&](auto& e) {
        Vec2 d = e.position - origin;
        // Squared distance against 10 px squared: a move of 11 px gives 121 and cancels, exactly
        // 10 px doesn't.
        if (d.x * d.x + d.y * d.y > 100) cancel(e.pointerId);
    });
    inner->RegisterCallback<PointerUpEvent>([&](auto& e) { cancel(e.pointerId); });
    inner->RegisterCallback<PointerCaptureOutEvent>([&](auto& e) { cancel(e.pointerId); });
    inner->RegisterCallback<ClickEvent>([&](auto&) {
        if (!consumed) ++clicks;
        consumed = false;
    });

    panel.Update(10);
    panel.PointerDown(At(20, 20, 1, 10));
    panel.PointerDown(At(30, 30, 2, 10.1));  // a second finger is ignored
    panel.Update(10.55);
    panel.PointerUp(At(20, 20, 1, 10.6));
    EXPECT_EQ(held, 1);
    EXPECT_EQ(clicks, 0);  // the click that ends a hold is swallowed
    panel.PointerUp(At(30, 30, 2, 10.6));
    // The second finger's release can count as a click of its own, as the first click has already
    // cleared consumed, so the counter starts afresh.
    clicks = 0;

    panel.PointerDown(At(20, 20, 1, 11));
    panel.PointerMove(At(31, 20, 1, 11.1));  // 11 px: the hold is cancelled, the tap still counts
    panel.Update(12);
    panel.PointerUp(At(31, 20, 1, 12));
    EXPECT_EQ(held, 1);
    EXPECT_EQ(clicks, 1);

    panel.PointerDown(At(20, 20, 1, 13));
    // No cancel event is handled here; the capture taken at the press is lost, and that callback
    // resets tracked.
    panel.PointerCancel(At(20, 20, 1, 13.1));
    panel.Update(14);
    EXPECT_EQ(held, 1);
    EXPECT_EQ(tracked, -1);
}

TEST(PanelScaling, MatchesWidthAndHeightInLogSpace) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
        Vec2 size;
    };
    // The scale is (width ratio)^(1 - match) * (height ratio)^match. For 2400 x 1080 the ratios
    // are 1.875 and 1.5, so match 0.5 gives sqrt(1.875 * 1.5) = 1.677, where a plain average would
    // give 1.6875. Match 0 uses the width alone, 1 the height alone.
    std::vector<Case> cases = {
        {{1280, 720}, 0.5f, 1.f, {1280, 720}},
        {{1920, 1080}, 0.5f, 1.5f, {1280, 720}},
        {{2400, 1080}, 0.5f, 1.677051f, {1431.084f, 643.985f}},
        {{1024, 768}, 0.5f, 0.923760f, {1108.513f, 831.384f}},
        {{2400, 1080}, 0.f, 1.875f, {1280, 576}},
        {{2400, 1080}, 1.f, 1.5f, {1600, 720}},
    };
    for (auto& c : cases) {
        Panel panel(c.screen, {1280, 720}, c.match);
        EXPECT_NEAR(panel.Scale(), c.scale, 1e-4) << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(panel.Size().x, c.size.x, 0.01);
        EXPECT_NEAR(panel.Size().y, c.size.y, 0.01);
        panel.Update(0);
        EXPECT_NEAR(panel.Root().LayoutRect().width, c.size.x, 0.01);
        // Screen origin bottom-left, panel origin top-left, both ways.
        Vec2 topLeft = panel.ScreenToPanel({0, c.screen.y});
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, 0, 1e-3);
        Vec2 corner = panel.ScreenToPanel({c.screen.x, 0});
        EXPECT_NEAR(corner.x, c.size.x, 0.01);
        EXPECT_NEAR(corner.y, c.size.y, 0.01);
        Vec2 back = panel.PanelToScreen({100, 50});
        EXPECT_NEAR(back.x, 100 * c.scale, 1e-2);
        EXPECT_NEAR(back.y, c.screen.y - 50 * c.scale, 1e-2);
    }
}

}  // namespace
}  // namespace quorvel::ui
