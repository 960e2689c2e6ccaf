#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/ui/controls/ControlsTesting.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ListView.h"

namespace quorvel::ui {
namespace {

// 1000 items in rows of 20 px, in a list 100 px high: five rows in view, six made.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui.Root().Style().SetAlignItems(Align::FlexStart);
        list = &ui.Root().Create<ListView>(20);
        list->Style().SetWidth(200);
        list->Style().SetHeight(100);
        list->SetMakeItem([this] {
            ++made;
            return std::make_shared<Label>();
        });
        list->SetBindItem([this](Element& item, std::size_t index) {
            static_cast<Label&>(item).SetText("item " + std::to_string(index));
            bound.push_back(index);
        });
        list->SetUnbindItem([this](Element&, std::size_t index) { unbound.push_back(index); });
        list->SetSelectionChanged([this](int index) { selections.push_back(index); });
        list->SetItemCount(1000);
        Settle();
    }
    void Settle() {
        ui.Step();
        ui.Step();
    }
    std::string TextOf(std::size_t index) const {
        Element* row = list->RowFor(index);
        return row ? static_cast<Label&>(row->ChildAt(0)).Text() : "";
    }
    std::set<Element*> Items() const {
        std::set<Element*> items;
        for (std::size_t i = 0; i < 1000; ++i)
            if (Element* row = list->RowFor(i)) items.insert(&row->ChildAt(0));
        return items;
    }

    std::vector<std::size_t> bound;
    std::vector<std::size_t> unbound;
    std::vector<int> selections;
    int made = 0;
    testing::ControlsPanel ui;
    ListView* list = nullptr;
};

TEST_F(ListViewTest, MakesOnlyTheRowsInViewAndReusesThemAsItScrolls) {
    EXPECT_EQ(made, 6);
    EXPECT_EQ(list->RowCount(), 6u);
    EXPECT_EQ(list->MaxScrollOffset().y, 20000 - 100);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(TextOf(i), "item " + std::to_string(i));
    EXPECT_EQ(list->RowFor(6), nullptr);
    auto items = Items();

    // One row further: only the row that left is bound again, to the item that came in.
    Element* first = list->RowFor(0);
    bound.clear();
    unbound.clear();
    list->SetScrollOffset({0, 20});
    EXPECT_EQ(bound, (std::vector<std::size_t>{6}));
    EXPECT_EQ(unbound, (std::vector<std::size_t>{0}));
    EXPECT_EQ(list->RowFor(6), first);
    EXPECT_EQ(TextOf(6), "item 6");

    // Far down: the same six elements show items 500 to 505, placed where those items are.
    list->SetScrollOffset({0, 10000});
    Settle();
    EXPECT_EQ(made, 6);
    EXPECT_EQ(Items(), items);
    for (std::size_t i = 500; i < 506; ++i) EXPECT_EQ(TextOf(i), "item " + std::to_string(i));
    EXPECT_FLOAT_EQ(list->RowFor(500)->LayoutRect().y, 10000);
    EXPECT_FLOAT_EQ(list->RowFor(500)->WorldBound().y, list->Viewport().WorldBound().y);

    // At the very end the last rows are in view.
    list->ScrollToIndex(999);
    Settle();
    EXPECT_EQ(TextOf(999), "item 999");
    EXPECT_EQ(made, 6);
}

TEST_F(ListViewTest, DraggingScrollsAndBindsTheRowsComingIntoView) {
    ui.Down({100, 90});
    for (float y = 80; y >= 10; y -= 10) {
        ui.Step(1.0 / 60);
        ui.Move({100, y});
    }
    ui.Step(1);  // the finger rests, then lifts: no gliding
    ui.Up({100, 10});
    Settle();
    float offset = list->ScrollOffset().y;
    EXPECT_FLOAT_EQ(offset, 70);
    auto firstShown = static_cast<std::size_t>(offset / 20);
    EXPECT_EQ(TextOf(firstShown), "item " + std::to_string(firstShown));
    EXPECT_EQ(TextOf(firstShown + 5), "item " + std::to_string(firstShown + 5));
    EXPECT_EQ(made, 6);
}

TEST_F(ListViewTest, SelectionByTapNotifiesAndSettingItChoosesWhetherTo) {
    ui.Tap({100, 50});  // the third row
    EXPECT_EQ(list->SelectedIndex(), 2);
    EXPECT_EQ(selections, (std::vector<int>{2}));
    EXPECT_TRUE(list->RowFor(2)->HasClass("list-view-item-selected"));

    list->SetSelectedIndexWithoutNotify(4);
    EXPECT_EQ(list->SelectedIndex(), 4);
    EXPECT_FALSE(list->RowFor(2)->HasClass("list-view-item-selected"));
    EXPECT_TRUE(list->RowFor(4)->HasClass("list-view-item-selected"));
    list->SetSelectedIndex(4);  // unchanged: nothing to report
    list->SetSelectedIndex(1);
    list->SetSelectedIndex(5000);
    EXPECT_EQ(selections, (std::vector<int>{2, 1, -1}));

    // The mark follows the item, not the reused row.
    list->SetSelectedIndexWithoutNotify(0);
    list->SetScrollOffset({0, 40});
    for (std::size_t i = 2; i < 8; ++i) EXPECT_FALSE(list->RowFor(i)->HasClass("list-view-item-selected"));
    list->SetSelectedIndexWithoutNotify(7);
    EXPECT_TRUE(list->RowFor(7)->HasClass("list-view-item-selected"));

    // Fewer items than the selected index clears it; rows without an item hide.
    list->SetItemCount(3);
    Settle();
    EXPECT_EQ(list->SelectedIndex(), -1);
    EXPECT_EQ(list->ScrollOffset().y, 0);
    EXPECT_EQ(TextOf(2), "item 2");
    EXPECT_EQ(list->RowFor(3), nullptr);
}

}  // namespace
}  // namespace quorvel::ui
