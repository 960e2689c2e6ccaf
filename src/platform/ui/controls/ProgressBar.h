#pragma once

#include <string>

#include "platform/ui/Element.h"

namespace quorvel::ui {

class Label;

// A bar filled to where the value lies between low and high, with an optional title over it. Structure and
// style classes: "progress-bar" > "progress-bar-background" > "progress-bar-fill", "progress-bar-title".
class ProgressBar : public Element {
public:
    explicit ProgressBar(float low = 0, float high = 100, float value = 0);
    std::string_view TypeName() const override { return "ProgressBar"; }

    float Low() const { return low_; }
    float High() const { return high_; }
    void SetRange(float low, float high);
    float Value() const { return value_; }
    void SetValue(float value);
    // How full the bar is drawn, 0 to 1.
    float Fraction() const;
    const std::string& Title() const;
    void SetTitle(std::string title);
    Element& Fill() const { return *fill_; }

private:
    void Update();

    float low_;
    float high_;
    float value_;
    Element* fill_ = nullptr;
    Label* title_ = nullptr;
};

}  // namespace quorvel::ui
