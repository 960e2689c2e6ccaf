#pragma once

#include <limits>

#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The player's status panel on the HUD.
class StatusHud {
public:
    // Places a part of a HUD panel absolutely at (x, y) with that size, in pixels, and adds it to the panel.
    static void PositionStatusPart(ui::Element& panel, ElementRef element, float x, float y, float width, float height);

    explicit StatusHud(MobileApp& app) : app_(app) {}

    // Real time of the last tap on the status portrait; minus infinity makes the next tap a first one.
    double lastControlPortraitTap = -std::numeric_limits<double>::infinity();

    void ToggleStatusExperience() {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
