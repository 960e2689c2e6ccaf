#include <gtest/gtest.h>

#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextContent.h"

namespace quorvel::ui {
namespace {

struct LabelCase {
    const char* text;
    float width;  // 0: the text's own
    float room;   // width of the space the label sits in, unstretched; 0: the panel's
    WhiteSpace whiteSpace;
    Vec2 size;
};

class LabelLayout : public ::testing::TestWithParam<LabelCase> {};

TEST_P(LabelLayout, MeasuresThroughTheTextEngine) {
    const LabelCase& c = GetParam();
    testing::ControlsPanel ui;
    ui.Root().Style().SetAlignItems(Align::FlexStart);
    Element& room = ui.Root().Create<Element>();
    room.Style().SetAlignItems(Align::FlexStart);
    if (c.room > 0) room.Style().SetWidth(c.room);
    auto& label = room.Create<Label>(c.text);
    if (c.width > 0) label.Style().SetWidth(c.width);
    label.Style().SetWhiteSpace(c.whiteSpace);
    ui.Step();
    EXPECT_FLOAT_EQ(label.LayoutRect().width, c.size.x);
    EXPECT_FLOAT_EQ(label.LayoutRect().height, c.size.y);
}

// A label the space does not stretch is shrink-to-fit: text that needs more than the room takes all of it and
// wraps there, and text that cannot wrap (or a glyph wider than the room) overflows it.
INSTANTIATE_TEST_SUITE_P(Cases, LabelLayout,
                         ::testing::Values(LabelCase{"Hello", 0, 0, WhiteSpace::Normal, {40, 19.2f}},
                                           LabelCase{"", 0, 0, WhiteSpace::Normal, {0, 19.2f}},
                                           LabelCase{"two words", 48, 0, WhiteSpace::Normal, {48, 38.4f}},
                                           LabelCase{"two words", 48, 0, WhiteSpace::NoWrap, {48, 19.2f}},
                                           LabelCase{"two words", 72, 0, WhiteSpace::Normal, {72, 19.2f}},
                                           LabelCase{"two words", 100, 0, WhiteSpace::Normal, {100, 19.2f}},
                                           LabelCase{"a\nbc", 100, 0, WhiteSpace::Normal, {100, 38.4f}},
                                           LabelCase{"a\nbc", 12, 0, WhiteSpace::Normal, {12, 57.6f}},
                                           LabelCase{"a\nbc", 0, 0, WhiteSpace::NoWrap, {16, 38.4f}},
                                           LabelCase{"two words", 0, 48, WhiteSpace::Normal, {48, 38.4f}},
                                           LabelCase{"two words", 0, 80, WhiteSpace::Normal, {72, 19.2f}},
                                           LabelCase{"two words", 0, 48, WhiteSpace::NoWrap, {72, 19.2f}},
                                           LabelCase{"ab", 0, 4, WhiteSpace::Normal, {8, 38.4f}}));

TEST(Label, TextAndStyleChangesRelayoutAndMarkupIsPlainUnlessAsked) {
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
    label.Style().SetFontSize(32);
    ui.Step();
    EXPECT_FLOAT_EQ(label.LayoutRect().width, 6 * 16) << "measured again in its new style";
    EXPECT_TRUE(label.HasClass("label"));
}

TEST(Label, AnotherTextEngineMeasuresAgain) {
    testing::ControlsPanel ui;
    ui.Root().Style().SetAlignItems(Align::FlexStart);
    auto& label = ui.Root().Create<Label>("Remember me");
    ui.Step();
    EXPECT_FLOAT_EQ(label.LayoutRect().width, 11 * 8);
    // The bundled faces are wider than the test font's half an em: the label takes their width, not the old one.
    TextEngine bundled;
    ui.panel.SetTextEngine(&bundled);
    ui.Step();
    const float width = bundled.Measure("Remember me", TextStyleFor(label.Computed(), false)).x;
    EXPECT_GT(width, 11 * 8);
    EXPECT_FLOAT_EQ(label.LayoutRect().width, width);
    ui.panel.SetTextEngine(&ui.text);
}

}  // namespace
}  // namespace quorvel::ui
