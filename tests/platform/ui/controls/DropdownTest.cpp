/*
 * Checks a dropdown through taps on its field and entries: opening, choosing, closing, and where
 * the list is placed. The open list is reached through Popup, and its backdrop is searched for
 * from the panel's root to see that closing or removal cleans it up. Reported changes are
 * collected as "index value" strings, so one comparison covers their number, order and content. A
 * Step must follow each opening before positions are read, since the list has no layout until
 * then.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/Dropdown.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel::ui {
namespace {

class DropdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Root().Style().SetAlignItems(Align::FlexStart);
        dropdown = &ui.Root().Create<Dropdown>("", std::vector<std::string>{"English", "Français"}, 0);
        dropdown->Style().SetWidth(120);
        dropdown->SetValueChanged(
            [this](int index, const std::string& value) { changes.push_back(std::to_string(index) + " " + value); });
        ui.Step();
    }
    Element& Field() { return *dropdown->Query<Element>({}, "dropdown-field"); }
    // Call only while the list is open, as the popup is used without a null check.
    std::vector<Button*> Items() { return dropdown->Popup()->Content().QueryAll<Button>({}, "dropdown-item"); }

    std::vector<std::string> changes;
    testing::ControlsPanel ui;
    Dropdown* dropdown = nullptr;
};

TEST_F(DropdownTest, TapOpensTheListUnderTheFieldAndAnEntryChooses) {
    EXPECT_EQ(dropdown->Value(), "English");
    ui.Tap(Field());
    ASSERT_TRUE(dropdown->IsOpen());
    ui.Step();
    auto items = Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0]->HasClass("dropdown-item-selected"));
    Rect field = Field().WorldBound(), popup = dropdown->Popup()->WorldBound();
    EXPECT_FLOAT_EQ(popup.x, field.x);
    EXPECT_FLOAT_EQ(popup.y, field.Bottom());
    EXPECT_FLOAT_EQ(popup.width, field.width);
    ui.Tap(*items[1]);
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(dropdown->Index(), 1);
    EXPECT_EQ(dropdown->Value(), "Français");
    EXPECT_EQ(changes, (std::vector<std::string>{"1 Français"}));
    EXPECT_EQ(ui.Root().Query({}, "dropdown-backdrop"), nullptr);
}

TEST_F(DropdownTest, TapOutsideClosesWithoutChoosing) {
    ui.Tap(Field());
    ui.Step();
    // Far from both the field in the top left corner and the list under it.
    ui.Tap({1000, 600});
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(dropdown->Index(), 0);
    EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, SettingTheIndexAndTheChoices) {
    dropdown->SetIndexWithoutNotify(1);
    // Index 1 is already set, so this reports nothing; 7 is out of range and becomes -1 with an
    // empty value, which is reported as "-1 ".
    dropdown->SetIndex(1);
    dropdown->SetIndex(7);
    EXPECT_EQ(dropdown->Index(), -1);
    EXPECT_EQ(dropdown->Value(), "");
    dropdown->SetIndex(0);
    // New choices keep index 0, so the value turns into "A"; an empty list drops the index to -1.
    // Neither is reported, which is why the record ends at "0 English".
    dropdown->SetChoices({"A", "B", "C"});
    EXPECT_EQ(dropdown->Value(), "A");
    dropdown->SetChoices({});
    EXPECT_EQ(dropdown->Index(), -1);
    EXPECT_EQ(changes, (std::vector<std::string>{"-1 ", "0 English"}));
}

TEST_F(DropdownTest, OpensAboveWhenThereIsNoRoomBelowAndClosesWhenRemoved) {
    dropdown->Style().SetPosition(Position::Absolute);
    // In the 720 px high panel this leaves 30 px from the field's top to the lower edge.
    dropdown->Style().SetTop(690);
    ui.Step();
    ui.Tap(Field());
    ui.Step();
    ui.Step();
    Rect field = Field().WorldBound(), popup = dropdown->Popup()->WorldBound();
    // A list without height placed at the field's top would pass the next check for nothing.
    ASSERT_GT(popup.height, 0);
    EXPECT_FLOAT_EQ(popup.Bottom(), field.y);
    dropdown->RemoveFromHierarchy();
    EXPECT_EQ(ui.Root().Query({}, "dropdown-backdrop"), nullptr);
}

TEST_F(DropdownTest, ALongListTakesTheRoomierSideCutToThePanelAndScrolls) {
    struct Case {
        float top;
        bool above;
    };
    // The panel is 720 px high. At 420 there is more room above than the 300 px less the field's
    // height below; at 260 the space below is larger. Forty entries overflow either side, so the
    // list fills the side it takes.
    for (const Case c : {Case{420, true}, Case{260, false}}) {
        SCOPED_TRACE(c.top);
        std::vector<std::string> choices;
        for (int i = 1; i <= 40; ++i) choices.push_back("Colour " + std::to_string(i));
        dropdown->SetChoices(choices);
        dropdown->Style().SetPosition(Position::Absolute);
        dropdown->Style().SetTop(c.top);
        ui.Step();
        ui.Tap(Field());
        ui.Step();
        ui.Step();
        const Rect field = Field().WorldBound(), popup = dropdown->Popup()->WorldBound();
        const float panelHeight = ui.Root().LayoutRect().height;
        if (c.above) {
            EXPECT_FLOAT_EQ(popup.y, 0);
            EXPECT_FLOAT_EQ(popup.Bottom(), field.y);
        } else {
            EXPECT_FLOAT_EQ(popup.y, field.Bottom());
            EXPECT_FLOAT_EQ(popup.Bottom(), panelHeight);
        }
        Button& last = *Items().back();
        dropdown->Popup()->ScrollTo(last);
        ui.Step();
        // Half a pixel of slack allows for rounding in the scroll position.
        EXPECT_LE(last.WorldBound().Bottom(), popup.Bottom() + 0.5f);
        EXPECT_GE(last.WorldBound().y, popup.y);
        // Both cases use the same dropdown, so the list is closed for the next tap to open it
        // afresh.
        dropdown->Close();
        ui.Step();
    }
}

}  // namespace
}  // namespace quorvel::ui
