#pragma once

#include <functional>
#include <string>

#include "platform/ui/Element.h"

namespace quorvel::ui {

class Label;

// A horizontal slider over a range: pressing on it moves the value under the finger and dragging follows,
// the slider holding the pointer's capture until release. Structure and style classes: "slider" >
// "slider-label" (shown when not empty), "slider-input" > "slider-tracker", "slider-fill", "slider-dragger"
// (centred on the value).
class Slider : public Element {
public:
    explicit Slider(std::string label = {}, float low = 0, float high = 1, float value = 0);
    std::string_view TypeName() const override { return "Slider"; }

    float Low() const { return low_; }
    float High() const { return high_; }
    // Keeps the value inside the new range (reported when that moves it).
    void SetRange(float low, float high);
    float Value() const { return value_; }
    // Both keep the value inside the range; only SetValue reports a change.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    void SetValueChanged(std::function<void(float value)> changed) { changed_ = std::move(changed); }
    bool IsDragging() const { return dragPointer_ >= 0; }

    const std::string& LabelText() const;
    void SetLabel(std::string label);
    Element& Input() const { return *input_; }
    Element& Dragger() const { return *dragger_; }

private:
    void Assign(float value, bool notify);
    void Follow(Vec2 panelPosition);
    float Fraction() const;

    float low_;
    float high_;
    float value_;
    int dragPointer_ = -1;
    std::function<void(float)> changed_;
    Label* label_ = nullptr;
    Element* input_ = nullptr;
    Element* fill_ = nullptr;
    Element* dragger_ = nullptr;
};

}  // namespace quorvel::ui
