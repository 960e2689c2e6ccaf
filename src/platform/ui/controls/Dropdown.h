#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Element.h"

namespace quorvel::ui {

class Label;
class ScrollView;

// A choice among texts. A tap on the field opens a popup list over everything else (on the panel's root, under
// the field, or above it when there is no room below); a tap on an entry chooses it, a tap outside closes it.
// Structure and style classes: "dropdown" > "dropdown-label" (shown when not empty), "dropdown-field" >
// "dropdown-text", "dropdown-arrow"; the popup: "dropdown-backdrop" (covers the panel) > "dropdown-popup"
// (a scroll view) > "dropdown-item" buttons, the chosen one also "dropdown-item-selected".
class Dropdown : public Element {
public:
    explicit Dropdown(std::string label = {}, std::vector<std::string> choices = {}, int index = -1);
    ~Dropdown() override;
    std::string_view TypeName() const override { return "Dropdown"; }

    const std::vector<std::string>& Choices() const { return choices_; }
    // Keeps the index when it is still a choice, else nothing is chosen.
    void SetChoices(std::vector<std::string> choices);
    // -1 when nothing is chosen; an index outside the choices chooses nothing.
    int Index() const { return index_; }
    void SetIndex(int index);
    void SetIndexWithoutNotify(int index);
    // The chosen text, "" when nothing is chosen.
    const std::string& Value() const;
    void SetValueChanged(std::function<void(int index, const std::string& value)> changed) {
        changed_ = std::move(changed);
    }

    const std::string& LabelText() const;
    void SetLabel(std::string label);

    bool IsOpen() const { return backdrop_ != nullptr; }
    void Open();
    void Close();
    // The popup list while open.
    ScrollView* Popup() const { return popup_; }

private:
    void Assign(int index, bool notify);
    void Place();

    std::vector<std::string> choices_;
    int index_ = -1;
    std::function<void(int, const std::string&)> changed_;
    Label* label_ = nullptr;
    Element* field_ = nullptr;
    Label* text_ = nullptr;
    std::shared_ptr<Element> backdrop_;
    ScrollView* popup_ = nullptr;
};

}  // namespace quorvel::ui
