#pragma once

#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The world's frame driver and HUD shell: while the player is in the world, the per-frame update gives every
// world feature its turn after the frame's packets, the late pass draws the HUD overlays after the scene has
// moved, and each map entry builds the whole HUD page. Their fixed orders are the contract between the features.
// Main thread only.
class WorldFrame {
public:
    static constexpr double PulseSeconds = 60;

    explicit WorldFrame(MobileApp& app) : app_(app) {}

    // Real time since start-up of the first map entry of the connection, and of the next "pulse".
    double enteredAt = 0;
    double nextPulse = 0;
    // The HUD's centre status line.
    LabelRef target;

    void UpdateWorld(double now);
    void DrawWorldHud(double now);
    // Builds the HUD page of a map entry; `firstMap` for the first map of the connection.
    void ShowHud(bool firstMap);

private:
    ElementRef BuildJoystick();

    MobileApp& app_;
};

}  // namespace quorvel
