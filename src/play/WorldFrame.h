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
    // The HUD page of a map entry; `firstMap` for the first map of a session. The page is built once and kept for
    // later maps and sessions: a later map clears what belonged to the map before, and a session's reset has
    // emptied what belonged to it (chat, party, plates, buffs, the tracker, ...), so its first map only refreshes.
    void ShowHud(bool firstMap);

private:
    void BuildHud(bool firstMap);
    void ResetHud(bool firstMap);
    ElementRef BuildJoystick();

    // The HUD's page and its own children on it, as built, and whether it was built with a miniland's own elements.
    ElementRef hudPage_;
    std::vector<ElementRef> hudChildren_;
    bool builtOwnHud_ = false;

    MobileApp& app_;
};

}  // namespace quorvel
