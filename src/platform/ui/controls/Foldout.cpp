/*
 * Builds a collapsible section from a toggle and a content element. The toggle holds the open
 * state; Show mirrors it onto the foldout's checked state and the content's display.
 */
#include "platform/ui/controls/Foldout.h"

#include "platform/ui/controls/Toggle.h"

namespace quorvel::ui {

Foldout::Foldout(std::string title, bool open) {
    AddClass("foldout");
    toggle_ = &Create<Toggle>(std::move(title), open);
    toggle_->AddClass("foldout-toggle");
    content_ = &Create<Element>();
    content_->AddClass("foldout-content");
    Show(open);
    toggle_->SetValueChanged([this](bool value) {
        Show(value);
        if (changed_) changed_(value);
    });
}

bool Foldout::Value() const {
    return toggle_->Value();
}

void Foldout::SetValue(bool open) {
    toggle_->SetValue(open);
}

// Calls Show itself, where SetValue leaves that to the callback set in the constructor.
void Foldout::SetValueWithoutNotify(bool open) {
    toggle_->SetValueWithoutNotify(open);
    Show(open);
}

void Foldout::Show(bool open) {
    SetChecked(open);
    content_->SetDisplayed(open);
}

const std::string& Foldout::Title() const {
    return toggle_->LabelText();
}

void Foldout::SetTitle(std::string title) {
    toggle_->SetLabel(std::move(title));
}

}  // namespace quorvel::ui
