/*
 * Turns presses and drags on the input row into a value between two ends, shown as a fill width
 * and a dragger position in percent. The pointer handlers pass panel positions to Follow, which
 * maps them to a value. Pointer, setters and range changes all go through Assign, which clamps,
 * restyles the parts and then notifies if asked. One pointer at a time owns the drag, and its id
 * in dragPointer_ is what the handlers check.
 */
#include "platform/ui/controls/Slider.h"

#include <algorithm>

#include "platform/ui/controls/Label.h"

namespace quorvel::ui {

Slider::Slider(std::string label, float low, float high, float value) : low_(low), high_(high), value_(low) {
    AddClass("slider");
    label_ = &Create<Label>();
    label_->AddClass("slider-label");
    SetLabel(std::move(label));
    input_ = &Create<Element>();
    input_->AddClass("slider-input");
    auto& tracker = input_->Create<Element>();
    tracker.AddClass("slider-tracker");
    fill_ = &input_->Create<Element>();
    fill_->AddClass("slider-fill");
    dragger_ = &input_->Create<Element>();
    dragger_->AddClass("slider-dragger");
    for (Element* part : {&tracker, fill_, dragger_}) {
        // The parts ignore picking so that a press on the dragger or fill lands on input_, where
        // the handlers are.
        part->SetPickingMode(PickingMode::Ignore);
        part->Style().SetPosition(Position::Absolute);
        part->Style().SetTop(0);
        part->Style().SetBottom(0);
    }
    tracker.Style().SetLeft(0);
    tracker.Style().SetRight(0);
    fill_->Style().SetLeft(0);
    // Shifting by half its own width centres the dragger on the percentage that Assign sets as its
    // left edge.
    dragger_->Style().SetTranslate(Length::Percent(-50), Length::Px(0));
    // Needs fill_ and dragger_ to exist, since it styles both.
    Assign(value, false);

    input_->RegisterCallback<PointerDownEvent>([this](PointerDownEvent& e) {
        if (e.button != 0 || dragPointer_ >= 0 || !EnabledInHierarchy()) return;
        dragPointer_ = e.pointerId;
        input_->CapturePointer(e.pointerId);
        Follow(e.position);
    });
    input_->RegisterCallback<PointerMoveEvent>([this](PointerMoveEvent& e) {
        if (e.pointerId == dragPointer_) Follow(e.position);
    });
    input_->RegisterCallback<PointerUpEvent>([this](PointerUpEvent& e) {
        if (e.pointerId != dragPointer_) return;
        Follow(e.position);
        // Cleared before the release, so a capture-out event raised by it no longer matches.
        dragPointer_ = -1;
        input_->ReleasePointer(e.pointerId);
    });
    // A scroll view taking the pointer, or a cancelled touch, leaves the value where it was dragged to.
    input_->RegisterCallback<PointerCaptureOutEvent>([this](PointerCaptureOutEvent& e) {
        if (e.pointerId == dragPointer_) dragPointer_ = -1;
    });
}

void Slider::SetRange(float low, float high) {
    low_ = low;
    high_ = high;
    Assign(value_, true);
}

void Slider::SetValue(float value) {
    Assign(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Assign(value, false);
}

void Slider::Assign(float value, bool notify) {
    // The ends may be given in either order, while std::clamp needs the smaller first.
    value = std::clamp(value, std::min(low_, high_), std::max(low_, high_));
    bool changed = value != value_;
    value_ = value;
    float percent = Fraction() * 100;
    fill_->Style().SetWidth(Length::Percent(percent));
    dragger_->Style().SetLeft(Length::Percent(percent));
    if (changed && notify && changed_) changed_(value);
}

float Slider::Fraction() const {
    // Equal ends would divide by zero, so they count as 0.
    return high_ == low_ ? 0.f : std::clamp((value_ - low_) / (high_ - low_), 0.f, 1.f);
}

void Slider::Follow(Vec2 panelPosition) {
    Rect content = input_->ContentRect();
    if (content.width <= 0) return;
    float x = input_->WorldToLocal(panelPosition).x;
    float fraction = std::clamp((x - content.x) / content.width, 0.f, 1.f);
    // Also works for a reversed range: from 10 to 0, a fraction of 0.25 gives 7.5.
    Assign(low_ + (high_ - low_) * fraction, true);
}

const std::string& Slider::LabelText() const {
    return label_->Text();
}

void Slider::SetLabel(std::string label) {
    label_->SetDisplayed(!label.empty());
    label_->SetText(std::move(label));
}

}  // namespace quorvel::ui
