/*
 * Shows a long list with a small ring of reused row elements. The content gets the height of all
 * items, so the scroll range is right without a row for each. UpdateRows does the work: it adds
 * rows as the viewport needs them, places them by the scroll offset and binds them to items. It
 * runs with rebindAll after changes to the list, and without it from ScrollChanged.
 */
#include "platform/ui/controls/ListView.h"

#include <algorithm>
#include <cmath>

namespace quorvel::ui {
namespace {
// Marks a row bound to no item, the value Row::index starts with.
constexpr std::size_t None = static_cast<std::size_t>(-1);
}

// At least 1, because UpdateRows divides by the row height.
ListView::ListView(float rowHeight) : ScrollView(ScrollViewMode::Vertical), rowHeight_(std::max(1.f, rowHeight)) {
    AddClass("list-view");
    Content().Style().SetHeight(0);
}

void ListView::SetRowHeight(float height) {
    height = std::max(1.f, height);
    if (height == rowHeight_) return;
    rowHeight_ = height;
    Content().Style().SetHeight(rowHeight_ * static_cast<float>(itemCount_));
    UpdateRows(true);
}

void ListView::SetItemCount(std::size_t count) {
    itemCount_ = count;
    Content().Style().SetHeight(rowHeight_ * static_cast<float>(count));
    // A selection past the new end is dropped without calling selectionChanged_.
    if (selected_ >= 0 && static_cast<std::size_t>(selected_) >= count) selected_ = -1;
    UpdateRows(true);
}

void ListView::SetMakeItem(MakeItem make) {
    make_ = std::move(make);
    // Rows are unbound while their items still exist, then taken out of the content before the
    // ring is emptied.
    for (Row& row : rows_) {
        Unbind(row);
        row.container->RemoveFromHierarchy();
    }
    rows_.clear();
    UpdateRows(true);
}

void ListView::SetBindItem(BindItem bind) {
    bind_ = std::move(bind);
    UpdateRows(true);
}

void ListView::RefreshItems() {
    UpdateRows(true);
}

void ListView::ScrollChanged() {
    UpdateRows(false);
}

void ListView::Unbind(Row& row) {
    if (row.index != None && unbind_) unbind_(*row.item, row.index);
    row.index = None;
}

void ListView::MarkSelection(Row& row) const {
    row.container->EnableClass("list-view-item-selected",
                               row.index != None && static_cast<int>(row.index) == selected_);
}

// Row r shows the items r, r + n, r + 2n, ... (n rows): scrolling by one row rebinds only the row that left.
void ListView::UpdateRows(bool rebindAll) {
    if (!make_) return;
    float viewHeight = Viewport().ContentRect().height;
    // One row more than fits, since a scrolled view can cut a row at both ends: height 100 with
    // rows of 30 gives 4 + 1 = 5, and offset 25 does show parts of 5 rows.
    auto wanted = static_cast<std::size_t>(std::ceil(viewHeight / rowHeight_)) + 1;
    wanted = std::min(wanted, itemCount_);
    while (rows_.size() < wanted) {
        Row row;
        row.container = std::make_shared<Element>();
        row.container->AddClass("list-view-item");
        auto& style = row.container->Style();
        style.SetPosition(Position::Absolute);
        style.SetLeft(0);
        style.SetRight(0);
        style.SetHeight(rowHeight_);
        row.item = make_();
        if (row.item) row.container->Add(row.item);
        Element* container = row.container.get();
        // Looks the row up by its container at the time of the click: the bound item changes with
        // scrolling, and a reference into rows_ would not survive the vector growing.
        row.container->RegisterCallback<ClickEvent>([this, container](ClickEvent&) {
            for (const Row& r : rows_)
                if (r.container.get() == container && r.index != None) Select(static_cast<int>(r.index), true);
        });
        Content().Add(row.container);
        rows_.push_back(std::move(row));
        rebindAll = true;  // the ring of rows changed size: every row's item moves
    }
    if (rows_.empty()) return;
    std::size_t n = rows_.size();
    float offset = std::max(0.f, ScrollOffset().y);
    auto first = static_cast<std::size_t>(offset / rowHeight_);
    // Near the end the first item is held back so the whole ring stays in use: 100 items and 5
    // rows give at most 95.
    first = itemCount_ > n ? std::min(first, itemCount_ - n) : 0;
    // With 5 rows and first = 7, items 7 to 11 sit in rows 2, 3, 4, 0, 1. At first = 8 only row 2
    // changes, from item 7 to 12.
    for (std::size_t i = first; i < first + n; ++i) {
        Row& row = rows_[i % n];
        bool inRange = i < itemCount_;
        // The ring does not shrink here, so after the item count drops, spare rows are hidden.
        if (!inRange) {
            Unbind(row);
            row.container->SetDisplayed(false);
            continue;
        }
        if (row.index != i || rebindAll) {
            // Must come before the new index is stored, as unbind_ is given the old one.
            Unbind(row);
            row.index = i;
            row.container->Style().SetTop(rowHeight_ * static_cast<float>(i));
            row.container->Style().SetHeight(rowHeight_);
            row.container->SetDisplayed(true);
            if (bind_ && row.item) bind_(*row.item, i);
        }
        MarkSelection(row);
    }
}

Element* ListView::RowFor(std::size_t index) const {
    for (const Row& row : rows_)
        if (row.index == index) return row.container.get();
    return nullptr;
}

void ListView::SetSelectedIndex(int index) {
    Select(index, true);
}

void ListView::SetSelectedIndexWithoutNotify(int index) {
    Select(index, false);
}

void ListView::Select(int index, bool notify) {
    if (index < 0 || static_cast<std::size_t>(index) >= itemCount_) index = -1;
    if (index == selected_) return;
    selected_ = index;
    // The new index and the row classes are in place before the callback runs, so it sees the
    // finished state.
    for (Row& row : rows_) MarkSelection(row);
    if (notify && selectionChanged_) selectionChanged_(index);
}

void ListView::ScrollToIndex(std::size_t index) {
    if (index >= itemCount_) return;
    float top = rowHeight_ * static_cast<float>(index);
    float view = Viewport().ContentRect().height;
    float y = ScrollOffset().y;
    // Moves no further than needed. With rows of 30, a view of 100 and offset 0, item 5 ends at
    // 180, so the offset becomes 80.
    if (top < y)
        y = top;
    else if (top + rowHeight_ > y + view)
        y = top + rowHeight_ - view;
    SetScrollOffset({0, y});
}

}  // namespace quorvel::ui
