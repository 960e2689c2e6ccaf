#pragma once

#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The attack and pick-up buttons around the joystick. They come with the joystick actions; until then the
// joystick's group holds the joystick alone.
class JoystickActions {
public:
    explicit JoystickActions(MobileApp& app) : app_(app) {}

    void BuildJoystickActions(const ElementRef& group) {}
    void UpdateJoystickActions(double now) {}
    // Places the attack buttons, swapped or not as the option "swap-basic-attacks" says.
    void LayoutJoystickAttacks() {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
