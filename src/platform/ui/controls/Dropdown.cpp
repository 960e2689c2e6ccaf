/*
 * Shows a labelled field whose popup list of buttons is built anew on each opening and dropped on
 * closing. The popup sits in a backdrop under the panel's root, outside the dropdown's own
 * subtree, so detaching and destruction have to close it explicitly. Selections pass through
 * Assign, which keeps the index, the shown text and the change callback in step. The backdrop owns
 * the open list and popup_ merely points into it, so Close clears both together.
 */
#include "platform/ui/controls/Dropdown.h"

#include <algorithm>

#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"

namespace quorvel::ui {

Dropdown::Dropdown(std::string label, std::vector<std::string> choices, int index) : choices_(std::move(choices)) {
    AddClass("dropdown");
    label_ = &Create<Label>();
    label_->AddClass("dropdown-label");
    SetLabel(std::move(label));
    field_ = &Create<Element>();
    field_->AddClass("dropdown-field");
    text_ = &field_->Create<Label>();
    text_->AddClass("dropdown-text");
    text_->SetPickingMode(PickingMode::Ignore);
    auto& arrow = field_->Create<Element>();
    arrow.AddClass("dropdown-arrow");
    arrow.SetPickingMode(PickingMode::Ignore);
    Assign(index, false);
    field_->RegisterCallback<ClickEvent>([this](ClickEvent&) {
        if (EnabledInHierarchy()) Open();
    });
    RegisterCallback<DetachFromPanelEvent>([this](DetachFromPanelEvent&) { Close(); });
}

Dropdown::~Dropdown() {
    Close();
}

void Dropdown::SetChoices(std::vector<std::string> choices) {
    choices_ = std::move(choices);
    Close();
    // The selection is kept by position: index 2 survives a new list of three and shows its third
    // entry, while a list of two gives -1.
    Assign(index_ < static_cast<int>(choices_.size()) ? index_ : -1, false);
}

void Dropdown::SetIndex(int index) {
    Assign(index, true);
}

void Dropdown::SetIndexWithoutNotify(int index) {
    Assign(index, false);
}

void Dropdown::Assign(int index, bool notify) {
    if (index < 0 || index >= static_cast<int>(choices_.size())) index = -1;
    bool changed = index != index_;
    index_ = index;
    // Runs even when the index is unchanged, because SetChoices may have put another string behind
    // it.
    text_->SetText(Value());
    if (changed && notify && changed_) changed_(index_, Value());
}

const std::string& Dropdown::Value() const {
    // Static, so the returned reference stays valid when nothing is selected.
    static const std::string None;
    return index_ >= 0 ? choices_[static_cast<std::size_t>(index_)] : None;
}

const std::string& Dropdown::LabelText() const {
    return label_->Text();
}

void Dropdown::SetLabel(std::string label) {
    label_->SetDisplayed(!label.empty());
    label_->SetText(std::move(label));
}

void Dropdown::Open() {
    Panel* panel = GetPanel();
    if (IsOpen() || !panel) return;
    backdrop_ = std::make_shared<Element>();
    backdrop_->AddClass("dropdown-backdrop");
    auto& cover = backdrop_->Style();
    cover.SetPosition(Position::Absolute);
    cover.SetLeft(0);
    cover.SetTop(0);
    cover.SetRight(0);
    cover.SetBottom(0);
    // A raw pointer, since a shared one held by the element's own callback would form a cycle and
    // keep it alive.
    Element* backdrop = backdrop_.get();
    backdrop_->RegisterCallback<ClickEvent>([this, backdrop](ClickEvent& e) {
        if (e.Target() == backdrop) Close();
    });
    popup_ = &backdrop_->Create<ScrollView>();
    popup_->AddClass("dropdown-popup");
    popup_->Style().SetPosition(Position::Absolute);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        auto& item = popup_->Content().Create<Button>(choices_[i], [this, i] {
            Close();
            SetIndex(static_cast<int>(i));
        });
        item.AddClass("dropdown-item");
        item.EnableClass("dropdown-item-selected", static_cast<int>(i) == index_);
    }
    // Placement depends on laid-out sizes, so it is worked out again when the popup's geometry
    // changes.
    popup_->RegisterCallback<GeometryChangedEvent>([this](GeometryChangedEvent&) { Place(); });
    panel->Root().Add(backdrop_);
    Place();
    if (index_ >= 0) popup_->ScrollTo(popup_->Content().ChildAt(static_cast<std::size_t>(index_)));
}

// Under the field and as wide, or above it when the list does not fit below and there is more room above; a
// list longer than that room is cut to it and scrolls, so every entry stays reachable on the panel.
void Dropdown::Place() {
    Panel* panel = GetPanel();
    if (!popup_ || !panel) return;
    const Rect field = field_->WorldBound();
    // The list's own height, not the part of it a previous placement left visible.
    const float height = popup_->LayoutRect().height - popup_->Viewport().LayoutRect().height +
                         popup_->Content().LayoutRect().height;
    const float roomBelow = std::max(0.0f, panel->Size().y - field.Bottom());
    const float roomAbove = std::max(0.0f, field.y);
    // With a panel 600 high, a field from 500 to 530 and a list of 200, the 70 below is too little
    // and the 500 above is more, so the list starts at 300.
    const bool above = height > roomBelow && roomAbove > roomBelow;
    const float room = above ? roomAbove : roomBelow;
    auto& style = popup_->Style();
    style.SetLeft(field.x);
    style.SetTop(above ? field.y - std::min(height, room) : field.Bottom());
    style.SetWidth(field.width);
    style.SetMaxHeight(room);
}

void Dropdown::Close() {
    if (!backdrop_) return;
    // Emptying the member first makes a nested Close return at once, while the local reference
    // keeps the element alive through its removal.
    auto backdrop = std::move(backdrop_);
    popup_ = nullptr;
    backdrop->RemoveFromHierarchy();
}

}  // namespace quorvel::ui
