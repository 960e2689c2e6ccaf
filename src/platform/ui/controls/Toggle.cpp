/*
 * Builds an on/off control whose click handler and both setters go through one Assign, which
 * stores the value, mirrors it into the checked state of the toggle and its mark, and then reports
 * a real change.
 */
#include "platform/ui/controls/Toggle.h"

#include "platform/ui/controls/Label.h"

namespace quorvel::ui {

Toggle::Toggle(std::string label, bool value) {
    AddClass("toggle");
    checkmark_ = &Create<Element>();
    checkmark_->AddClass("toggle-checkmark");
    label_ = &Create<Label>();
    label_->AddClass("toggle-label");
    SetLabel(std::move(label));
    Assign(value, false);
    RegisterCallback<ClickEvent>([this](ClickEvent&) {
        if (EnabledInHierarchy()) SetValue(!value_);
    });
}

void Toggle::SetValue(bool value) {
    Assign(value, true);
}

void Toggle::SetValueWithoutNotify(bool value) {
    Assign(value, false);
}

void Toggle::Assign(bool value, bool notify) {
    bool changed = value != value_;
    value_ = value;
    SetChecked(value);
    checkmark_->SetChecked(value);
    // Setting the value already held reports nothing. The callback runs last, so it sees the
    // toggle fully updated.
    if (changed && notify && changed_) changed_(value);
}

const std::string& Toggle::LabelText() const {
    return label_->Text();
}

void Toggle::SetLabel(std::string label) {
    label_->SetDisplayed(!label.empty());
    label_->SetText(std::move(label));
}

}  // namespace quorvel::ui
