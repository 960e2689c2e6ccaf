#pragma once

#include <vector>

#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The world's frame driver and HUD shell: while the player is in the world, the per-frame update gives every
// world feature its turn after the frame's packets, the late pass draws the HUD overlays after the scene has
// moved, and a session's first map builds the HUD page that later maps reset. Their fixed orders are the
// contract between the features.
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
    // The HUD page of a map entry; `firstMap` for the first map of the connection. The page is built for a
    // session's first map and kept for the next ones, each of which clears what belonged to the map before.
    void ShowHud(bool firstMap);
    // The session's HUD is gone (its elements were reset): the next map entry builds it.
    void DropHud();

private:
    void BuildHud(bool firstMap);
    void ResetHud();
    ElementRef BuildJoystick();

    // The HUD's page and its own children on it, as built.
    ElementRef hudPage_;
    std::vector<ElementRef> hudChildren_;

    MobileApp& app_;
};

}  // namespace quorvel
