#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/controls/ScrollView.h"

namespace quorvel::ui {

// A vertical list of many items with rows of one fixed height, of which only those in view exist: a few row
// elements are made once and bound again to whatever items scroll into view. A tap on a row selects its
// item. Rows are "list-view-item" containers holding what makeItem made; the selected one also has
// "list-view-item-selected". Style class "list-view" (besides the scroll view's).
class ListView : public ScrollView {
public:
    using MakeItem = std::function<std::shared_ptr<Element>()>;
    using BindItem = std::function<void(Element& item, std::size_t index)>;

    explicit ListView(float rowHeight = 30);
    std::string_view TypeName() const override { return "ListView"; }

    float RowHeight() const { return rowHeight_; }
    void SetRowHeight(float height);
    std::size_t ItemCount() const { return itemCount_; }
    void SetItemCount(std::size_t count);
    // Making again drops the rows made so far.
    void SetMakeItem(MakeItem make);
    void SetBindItem(BindItem bind);
    // Called before a row is bound to another item (or the list no longer shows the item).
    void SetUnbindItem(BindItem unbind) { unbind_ = std::move(unbind); }
    // Binds every row in view again (the items' data changed).
    void RefreshItems();

    // -1 when nothing is selected. Setting an index outside the items clears the selection.
    int SelectedIndex() const { return selected_; }
    void SetSelectedIndex(int index);
    void SetSelectedIndexWithoutNotify(int index);
    void SetSelectionChanged(std::function<void(int index)> changed) { selectionChanged_ = std::move(changed); }
    void ScrollToIndex(std::size_t index);

    // The row element showing an item, null when the item is not in view.
    Element* RowFor(std::size_t index) const;
    std::size_t RowCount() const { return rows_.size(); }

protected:
    void ScrollChanged() override;

private:
    struct Row {
        std::shared_ptr<Element> container;
        std::shared_ptr<Element> item;
        std::size_t index = static_cast<std::size_t>(-1);  // bound item, or none
    };
    void Select(int index, bool notify);
    void UpdateRows(bool rebindAll);
    void Unbind(Row& row);
    void MarkSelection(Row& row) const;

    float rowHeight_;
    std::size_t itemCount_ = 0;
    MakeItem make_;
    BindItem bind_;
    BindItem unbind_;
    std::vector<Row> rows_;
    int selected_ = -1;
    std::function<void(int)> selectionChanged_;
};

}  // namespace quorvel::ui
