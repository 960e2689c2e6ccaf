/*
 * Checks that an integer field filters typed text, reports a number only when it changes, and puts
 * its text in order on blur.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/IntegerField.h"

namespace quorvel::ui {
namespace {

TEST(IntegerField, TypingKeepsDigitsReportsNumbersAndBlurTidiesTheText) {
    std::vector<int> changes;
    std::optional<KeyboardRequest> keyboard;
    testing::ControlsPanel ui;
    ui.Root().Style().SetAlignItems(Align::FlexStart);
    auto& field = ui.Root().Create<IntegerField>("Quantity", 1);
    field.SetMaxLength(1000);
    field.SetIntValueChanged([&](int value) { changes.push_back(value); });
    // A null request clears the copy, so has_value tells whether a keyboard is wanted.
    ui.panel.SetKeyboardHandler([&](const KeyboardRequest* r) { keyboard = r ? std::optional(*r) : std::nullopt; });
    ui.Step();
    ui.Tap(field.InputElement());
    ASSERT_TRUE(keyboard.has_value());
    EXPECT_EQ(keyboard->kind, KeyboardKind::Number);
    // Selecting first makes the typed text replace the initial "1"; the result is "12", not "112".
    field.SelectAll();
    ui.panel.TextInput("1a2 b");
    EXPECT_EQ(field.Value(), "12");
    EXPECT_EQ(field.IntValue(), 12);
    // The two deletions go through "1" to "", reported as 1 and then 0.
    ui.panel.KeyDown({Key::Backspace});
    ui.panel.KeyDown({Key::Backspace});
    EXPECT_EQ(field.Value(), "");
    EXPECT_EQ(field.IntValue(), 0);
    ui.panel.TextInput("-");
    EXPECT_EQ(changes, (std::vector<int>{12, 1, 0}));  // "-" reads as 0 as "" did: no report
    field.Blur();
    EXPECT_EQ(field.Value(), "0");
    // Sets 7 silently, so the last report is the -3 that follows.
    field.SetIntValueWithoutNotify(7);
    field.SetIntValue(-3);
    EXPECT_EQ(field.Value(), "-3");
    EXPECT_EQ(changes.back(), -3);
    field.SetValue("99999999999");  // not a 32-bit number
    EXPECT_EQ(field.IntValue(), 0);
}

}  // namespace
}  // namespace quorvel::ui
