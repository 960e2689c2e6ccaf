/*
 * Sizes a fill element as a percentage of its background. The constructor and the setters for
 * range and value end in Update, which turns Fraction into the fill's width.
 */
#include "platform/ui/controls/ProgressBar.h"

#include <algorithm>

#include "platform/ui/controls/Label.h"

namespace quorvel::ui {

ProgressBar::ProgressBar(float low, float high, float value) : low_(low), high_(high), value_(value) {
    AddClass("progress-bar");
    auto& background = Create<Element>();
    background.AddClass("progress-bar-background");
    fill_ = &background.Create<Element>();
    fill_->AddClass("progress-bar-fill");
    fill_->Style().SetPosition(Position::Absolute);
    fill_->Style().SetLeft(0);
    fill_->Style().SetTop(0);
    fill_->Style().SetBottom(0);
    title_ = &background.Create<Label>();
    title_->AddClass("progress-bar-title");
    // The title lies over the bar and must not catch the pointer.
    title_->SetPickingMode(PickingMode::Ignore);
    Update();
}

void ProgressBar::SetRange(float low, float high) {
    low_ = low;
    high_ = high;
    Update();
}

void ProgressBar::SetValue(float value) {
    // Stored unclamped, so a later SetRange can bring an outlying value back into view.
    value_ = value;
    Update();
}

float ProgressBar::Fraction() const {
    // Equal ends would divide by zero; the bar is then either full or empty.
    if (high_ == low_) return value_ >= high_ ? 1.f : 0.f;
    // A range of 50 to 150 at 75 gives 0.25. A reversed range works too: 100 to 0 at 25 gives
    // 0.75.
    return std::clamp((value_ - low_) / (high_ - low_), 0.f, 1.f);
}

const std::string& ProgressBar::Title() const {
    return title_->Text();
}

void ProgressBar::SetTitle(std::string title) {
    title_->SetText(std::move(title));
}

void ProgressBar::Update() {
    fill_->Style().SetWidth(Length::Percent(Fraction() * 100));
}

}  // namespace quorvel::ui
