#include <gtest/gtest.h>

#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/Label.h"

namespace quorvel::ui {
namespace {

struct LabelCase {
    const char* text;
    float width;  // 0: the text's own
    WhiteSpace whiteSpace;
    Vec2 size;
};

class LabelLayout : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelLayout, MeasuresThroughTheTextEngine) {
    const LabelCase& c = GetParam();
    testing::ControlsPanel ui;
    ui.Root().Style().SetAlignItems(Align::FlexStart);
    auto& label = ui.Root().Create<Label>(c.text);
    if (c.width > 0) label.Style().SetWidth(c.width);
    label.Style().SetWhiteSpace(c.whiteSpace);
    ui.Step();
    EXPECT_FLOAT_EQ(label.LayoutRect().width, c.size.x);
    EXPECT_FLOAT_EQ(label.LayoutRect().height, c.size.y);
}

INSTANTIATE_TEST_SUITE_P(Cases, LabelLayout,
                         ::testing::Values(LabelCase{"Hello", 0, WhiteSpace::Normal, {40, 19.2f}},
                                           LabelCase{"", 0, WhiteSpace::Normal, {0, 19.2f}},
                                           LabelCase{"two words", 48, WhiteSpace::Normal, {48, 38.4f}},
                                           LabelCase{"two words", 48, WhiteSpace::NoWrap, {48, 19.2f}},
                                           LabelCase{"a\nbc", 0, WhiteSpace::NoWrap, {16, 38.4f}}));

TEST(Label, TextChangeRelayoutsAndMarkupIsPlainUnlessAsked) {
    testing::ControlsPanel ui;
    ui.Root().Style().SetAlignItems(Align::FlexStart);
    auto& label = ui.Root().Create<Label>("<b>hi</b>");
    ui.Step();
    EXPECT_FLOAT_EQ(label.LayoutRect().width, 9 * 8);  // tags shown as typed
    label.SetRichText(true);
    ui.Step();
    EXPECT_FLOAT_EQ(label.LayoutRect().width, 2 * 8);
    label.SetText("<b>longer</b>");
    ui.Step();
    EXPECT_FLOAT_EQ(label.LayoutRect().width, 6 * 8);
    EXPECT_TRUE(label.HasClass("label"));
}

}  // namespace
}  // namespace quorvel::ui
