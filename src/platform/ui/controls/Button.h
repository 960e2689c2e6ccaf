#pragma once

#include <functional>
#include <string>

#include "platform/ui/controls/Label.h"

namespace quorvel::ui {

// A pressable text element. A press takes the pointer's capture, so the button keeps the press while the
// finger slides off and back; the press ends without a click when the capture is lost (another element such
// as a scroll view took the pointer) or the pointer is cancelled. Looks pressed through :active.
// Style class "button".
class Button : public Label {
public:
    explicit Button(std::string text = {}, std::function<void()> clicked = {});
    std::string_view TypeName() const override { return "Button"; }

    void SetClicked(std::function<void()> clicked) { clicked_ = std::move(clicked); }
    // Whether a press is under way (the button holds its pointer).
    bool IsPressed() const { return pressedPointer_ >= 0; }

private:
    std::function<void()> clicked_;
    int pressedPointer_ = -1;
    int releasedPointer_ = -1;  // the press that just ended on a release, waiting for its click
    bool pressLost_ = false;    // the last press was cancelled: its click is not ours
};

}  // namespace quorvel::ui
