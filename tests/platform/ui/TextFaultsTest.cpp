// The screenshot harness's check of shown texts, on the fixed-metrics font (8 px a character, lines 19.2 px).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "support/TextFaults.h"

namespace quorvel::ui {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

struct Fixture {
    // Without this the default alignment could stretch the labels, and their boxes would no longer
    // come from their own text and the size a test sets.
    Fixture() { ui.Root().Style().SetAlignItems(Align::FlexStart); }
    // The width decides where the text wraps, at 8 px a character. Without a parent the label goes
    // straight under the root.
    Label& Add(const char* text, float width, Element* parent = nullptr) {
        auto& label = (parent ? *parent : ui.Root()).Create<Label>(text);
        label.Style().SetWidth(width);
        return label;
    }
    testing::ControlsPanel ui;
};

// "Remember" is 64 px and fills its line exactly, which still counts as fitting.
TEST(TextFaults, WordsWrappedBetweenWordsFitAndShowWhole) {
    Fixture f;
    f.Add("Remember me", 64);
    f.Add("two words", 48);
    f.Add("a\nb", 48);
    f.ui.Step();
    EXPECT_THAT(TextFaults(f.ui.panel), IsEmpty());
}

// "English" needs 56 px. Six letters fit in 48, so the break falls before the "h".
TEST(TextFaults, AWordBrokenBetweenLinesIsNamed) {
    Fixture f;
    f.Add("English", 48);
    f.Add("Remember me", 60);  // "Remember" is 64 px: a word wider than its line breaks inside
    f.ui.Step();
    EXPECT_THAT(TextFaults(f.ui.panel), ElementsAre(HasSubstr("breaks a word: \"Englis\" / \"h\""),
                                                    HasSubstr("breaks a word: \"Remembe\" / \"r me\"")));
}

TEST(TextFaults, TextCutByAnEllipsisOrAClippingBoxIsNamed) {
    Fixture f;
    Label& cut = f.Add("a long caption", 40);
    cut.Style().SetWhiteSpace(WhiteSpace::NoWrap);
    cut.Style().SetTextOverflow(TextOverflowMode::Ellipsis);
    Element& box = f.ui.Root().Create<Element>();
    box.Style().SetWidth(40);
    box.Style().SetHeight(40);
    box.Style().SetOverflow(Overflow::Hidden);
    // Thirteen characters are exactly 104 px, so the label's own box holds the text. Only the 40
    // px parent, which hides what overflows, cuts it.
    Label& spilling = f.Add("spilling over", 104, &box);
    spilling.Style().SetWhiteSpace(WhiteSpace::NoWrap);
    f.ui.Step();
    EXPECT_THAT(TextFaults(f.ui.panel),
                ElementsAre(HasSubstr("\"a long caption\" (Label.label) is cut with an ellipsis"),
                            HasSubstr("\"spilling over\" (Label.label) is cut off by Element")));
}

TEST(TextFaults, TextTallerThanItsBoxSpillsOver) {
    Fixture f;
    Label& label = f.Add("two words", 48);
    // At 48 px the text wraps into two lines, 38.4 px high, while the box has room for one.
    label.Style().SetHeight(19.2f);
    f.ui.Step();
    EXPECT_THAT(TextFaults(f.ui.panel), ElementsAre(HasSubstr("\"two words\" (Label.label) does not fit its box")));
}

// Being cut along the scroll axis is not reported, since scrolling brings the row into view.
// Across the axis nothing can reveal the rest, so the wide row, 200 px in a pane of 100, is named
// as soon as it is in sight.
TEST(TextFaults, AVerticalScrollHidesRowsAlongItsAxisButNotAcrossIt) {
    Fixture f;
    auto& scroll = f.ui.Root().Create<ScrollView>(ScrollViewMode::Vertical);
    scroll.Style().SetWidth(100);
    scroll.Style().SetHeight(50);
    for (const char* row : {"row one", "row two", "row three", "row four"}) f.Add(row, 80, &scroll.Content());
    Label& wide = f.Add("a row wider than the pane", 200, &scroll.Content());
    wide.Style().SetWhiteSpace(WhiteSpace::NoWrap);
    f.ui.Step();
    // Row three stands half out of the pane, row four and the wide one out of sight.
    EXPECT_THAT(TextFaults(f.ui.panel), IsEmpty());
    // Far more than the content's height: the offset has to end at the last row for the wide label
    // to show.
    scroll.SetScrollOffset({0, 1000});
    f.ui.Step();
    EXPECT_THAT(TextFaults(f.ui.panel), ElementsAre(HasSubstr("\"a row wider than the pane\"")));
}

TEST(TextFaults, TextOffTheScreenIsCut) {
    Fixture f;
    Label& label = f.Add("edge", 40);
    label.Style().SetPosition(Position::Absolute);
    // The four characters reach from 1260 to 1292, past the right edge of the screen.
    label.Style().SetLeft(1260);
    f.ui.Step();
    EXPECT_THAT(TextFaults(f.ui.panel), ElementsAre(HasSubstr("cut off by the screen")));
}

}  // namespace
}  // namespace quorvel::ui
