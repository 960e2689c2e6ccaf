#pragma once

#include <functional>
#include <string>

#include "platform/ui/Element.h"

namespace quorvel::ui {

class Label;

// An on/off choice with a label; a tap flips it. Checked shows as :checked on the toggle and on its mark.
// Structure and style classes: "toggle" > "toggle-checkmark", "toggle-label" (shown when not empty).
class Toggle : public Element {
public:
    explicit Toggle(std::string label = {}, bool value = false);
    std::string_view TypeName() const override { return "Toggle"; }

    bool Value() const { return value_; }
    void SetValue(bool value);
    void SetValueWithoutNotify(bool value);
    void SetValueChanged(std::function<void(bool value)> changed) { changed_ = std::move(changed); }

    const std::string& LabelText() const;
    void SetLabel(std::string label);
    Element& Checkmark() const { return *checkmark_; }

private:
    void Assign(bool value, bool notify);

    bool value_ = false;
    std::function<void(bool)> changed_;
    Element* checkmark_ = nullptr;
    Label* label_ = nullptr;
};

}  // namespace quorvel::ui
