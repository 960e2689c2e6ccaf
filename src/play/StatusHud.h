#pragma once

#include <limits>

namespace quorvel {

class MobileApp;

// The player's status panel on the HUD.
class StatusHud {
public:
    explicit StatusHud(MobileApp& app) : app_(app) {}

    // Real time of the last tap on the status portrait; minus infinity makes the next tap a first one.
    double lastControlPortraitTap = -std::numeric_limits<double>::infinity();

    void ToggleStatusExperience() {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
