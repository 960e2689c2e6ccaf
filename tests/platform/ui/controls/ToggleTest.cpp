/*
 * Taps a toggle and a foldout in a simulated panel and checks that value, checked state and shown
 * content agree. Both report changes made by a tap and stay silent for values set without
 * notifying, which the recorded lists show.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/Foldout.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/Toggle.h"

namespace quorvel::ui {
namespace {

TEST(Toggle, TapFlipsItAndCheckedFollowsTheValue) {
    testing::ControlsPanel ui;
    ui.Root().Style().SetAlignItems(Align::FlexStart);
    auto& toggle = ui.Root().Create<Toggle>("Remember me");
    std::vector<bool> changes;
    toggle.SetValueChanged([&](bool value) { changes.push_back(value); });
    ui.Step();
    // A tap needs an area to hit, so the test stops here if the layout gave the toggle no width.
    ASSERT_GT(toggle.LayoutRect().width, 0);
    ui.Tap(toggle);
    EXPECT_TRUE(toggle.Value());
    EXPECT_TRUE(toggle.IsChecked());
    EXPECT_TRUE(toggle.Checkmark().IsChecked());
    ui.Tap(toggle);
    EXPECT_FALSE(toggle.Value());
    // Sets the value silently, so the SetValue after it changes nothing; neither adds to the list.
    toggle.SetValueWithoutNotify(true);
    toggle.SetValue(true);
    EXPECT_TRUE(toggle.IsChecked());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // A disabled toggle ignores taps.
    toggle.SetEnabled(false);
    ui.Tap(toggle);
    // Still true from the silent set above; a tap that got through would have made it false.
    EXPECT_TRUE(toggle.Value());
    EXPECT_EQ(toggle.LabelText(), "Remember me");
}

TEST(Foldout, HeaderTapOpensAndClosesTheContent) {
    testing::ControlsPanel ui;
    ui.Root().Style().SetAlignItems(Align::FlexStart);
    auto& foldout = ui.Root().Create<Foldout>("Details", false);
    auto& line = foldout.Content().Create<Label>("inside");
    std::vector<bool> changes;
    foldout.SetValueChanged([&](bool open) { changes.push_back(open); });
    ui.Step();
    EXPECT_FALSE(foldout.Content().IsDisplayed());
    ui.Tap(foldout.Header());
    ui.Step();
    EXPECT_TRUE(foldout.Value());
    EXPECT_TRUE(foldout.IsChecked());
    EXPECT_TRUE(line.IsDisplayed() && foldout.Content().IsDisplayed());
    foldout.SetValueWithoutNotify(false);
    ui.Step();
    EXPECT_FALSE(foldout.Content().IsDisplayed());
    // Closing silently hid the content all the same, but left just the opening tap in the list.
    EXPECT_EQ(changes, (std::vector<bool>{true}));
}

}  // namespace
}  // namespace quorvel::ui
