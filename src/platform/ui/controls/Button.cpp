#include "platform/ui/controls/Button.h"

#include "platform/ui/Panel.h"

namespace quorvel::ui {

Button::Button(std::string text, std::function<void()> clicked)
    : Label(std::move(text), "button"), clicked_(std::move(clicked)) {
    RegisterCallback<PointerDownEvent>([this](PointerDownEvent& e) {
        if (e.button != 0 || pressedPointer_ >= 0 || !EnabledInHierarchy()) return;
        // A control inside the button that took the press keeps it.
        if (GetPanel() && GetPanel()->PointerCapture(e.pointerId)) return;
        pressedPointer_ = e.pointerId;
        releasedPointer_ = -1;
        pressLost_ = false;
        CapturePointer(e.pointerId);
    });
    RegisterCallback<PointerUpEvent>([this](PointerUpEvent& e) {
        if (e.pointerId != pressedPointer_) return;
        pressedPointer_ = -1;
        releasedPointer_ = e.pointerId;
        ReleasePointer(e.pointerId);
    });
    auto lost = [this](int pointerId) {
        if (pointerId != pressedPointer_) return;
        pressedPointer_ = -1;
        pressLost_ = true;
    };
    RegisterCallback<PointerCancelEvent>([lost](PointerCancelEvent& e) { lost(e.pointerId); });
    RegisterCallback<PointerCaptureOutEvent>([lost](PointerCaptureOutEvent& e) { lost(e.pointerId); });
    RegisterCallback<ClickEvent>([this](ClickEvent& e) {
        // Clicks of the press that ended here count, and clicks sent without any press; not those of a lost
        // press or of another finger pressing meanwhile.
        bool ours = e.pointerId == releasedPointer_ || (releasedPointer_ < 0 && pressedPointer_ < 0 && !pressLost_);
        releasedPointer_ = -1;
        pressLost_ = false;
        if (ours && EnabledInHierarchy() && clicked_) clicked_();
    });
}

}  // namespace quorvel::ui
