/*
 * Checks how a slider turns a finger position into a value, keeps it in range and reports it, and
 * how a progress bar turns a value into a fill width. The slider fixture records the reported
 * values in order, so a test can tell silent changes from notified ones. Values change at once,
 * but the dragger and the fill take their new place at the next panel step.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/ProgressBar.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/Slider.h"

namespace quorvel::ui {
namespace {

// A slider whose input spans x 0 to 200 at the panel's top-left, range 0.5 to 1.
class SliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Root().Style().SetAlignItems(Align::FlexStart);
        slider = &ui.Root().Create<Slider>("", 0.5f, 1.f, 0.5f);
        slider->Input().Style().SetWidth(200);
        slider->Input().Style().SetHeight(20);
        slider->SetValueChanged([this](float value) { changes.push_back(value); });
        ui.Step();
    }
    // Declared before the panel and so destroyed after it, since the slider's callback appends to
    // it.
    std::vector<float> changes;
    testing::ControlsPanel ui;
    Slider* slider = nullptr;
};

TEST_F(SliderTest, PressAndDragSetTheValueUnderTheFinger) {
    ui.Down({100, 10});
    // The value is 0.5 + 0.5 * x / 200, so x 100 gives 0.75 and x 150 gives 0.875.
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    EXPECT_TRUE(slider->IsDragging());
    ui.Move({150, 60});  // off the slider vertically: still dragging
    EXPECT_FLOAT_EQ(slider->Value(), 0.875f);
    ui.Move({400, 10});
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    // The release carries a position of its own, which still counts: x -50 is held to the left end
    // and reported as the fourth change before the drag ends.
    ui.Up({-50, 10});
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    EXPECT_FALSE(slider->IsDragging());
    EXPECT_EQ(changes, (std::vector<float>{0.75f, 0.875f, 1.f, 0.5f}));
    ui.Move({100, 10});  // not pressed: nothing
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    ui.Step();
    EXPECT_FLOAT_EQ(slider->Dragger().LayoutRect().x, 0);
}

TEST_F(SliderTest, SetValueKeepsToTheRangeAndMovesTheDragger) {
    slider->SetValueWithoutNotify(0.2f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    slider->SetValue(2);
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    ui.Step();
    EXPECT_FLOAT_EQ(slider->Dragger().LayoutRect().x, 200);
    // The new upper end lies below the current value of 1, so the value is pulled down to 0.8, and
    // this is notified.
    slider->SetRange(0, 0.8f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.8f);
    EXPECT_EQ(changes, (std::vector<float>{1.f, 0.8f}));
}

TEST_F(SliderTest, AScrollViewTakingTheFingerEndsTheDrag) {
    auto& view = ui.Root().Create<ScrollView>();
    view.Style().SetWidth(300);
    view.Style().SetHeight(100);
    auto& inner = view.Content().Create<Slider>("", 0, 1, 0);
    inner.Input().Style().SetWidth(200);
    inner.Input().Style().SetHeight(20);
    auto& filler = view.Content().Create<Element>();
    // Makes the content taller than the view; without it there would be nothing to scroll and no
    // reason to take the finger.
    filler.Style().SetHeight(500);
    ui.Step();
    Vec2 at = testing::ControlsPanel::Center(inner.Input());
    ui.Down(at);
    ui.Move({at.x + 50, at.y});  // sideways: the slider's
    // The center is at 100 of 200 px, so 50 px further is 150 / 200 = 0.75 of the range 0 to 1.
    EXPECT_FLOAT_EQ(inner.Value(), 0.75f);
    ui.Step(0.016);
    ui.Move({at.x + 50, at.y - 30});  // upwards: the scroll view's
    EXPECT_FALSE(inner.IsDragging());
    // Were the slider still dragging, this position would set it to 0.
    ui.Move({at.x - 100, at.y - 40});
    EXPECT_FLOAT_EQ(inner.Value(), 0.75f);
    EXPECT_GT(view.ScrollOffset().y, 0);
}

TEST(ProgressBar, FillFollowsTheValueWithinTheRange) {
    testing::ControlsPanel ui;
    ui.Root().Style().SetAlignItems(Align::FlexStart);
    auto& bar = ui.Root().Create<ProgressBar>(0, 200, 50);
    bar.Style().SetWidth(100);
    bar.Style().SetHeight(10);
    bar.SetTitle("Loading");
    ui.Step();
    // 50 of 0 to 200 is a quarter, hence 25 of 100 px.
    EXPECT_FLOAT_EQ(bar.Fill().LayoutRect().width, 25);
    bar.SetValue(500);
    ui.Step();
    EXPECT_FLOAT_EQ(bar.Fraction(), 1);
    EXPECT_FLOAT_EQ(bar.Fill().LayoutRect().width, 100);
    // An empty range leaves no span to divide by, and the fraction must still be a number: 1.
    bar.SetRange(100, 100);
    EXPECT_FLOAT_EQ(bar.Fraction(), 1);
    EXPECT_EQ(bar.Title(), "Loading");
}

}  // namespace
}  // namespace quorvel::ui
