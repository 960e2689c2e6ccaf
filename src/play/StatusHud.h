#pragma once

#include <cstdint>
#include <limits>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The player's status panel on the HUD. The panel, its gauges and its packets come with the status HUD; until
// then the HUD's left column holds no panel.
class StatusHud {
public:
    // Places a part of a HUD panel absolutely at (x, y) with that size, in pixels, and adds it to the panel.
    static void PositionStatusPart(ui::Element& panel, ElementRef element, float x, float y, float width, float height);

    explicit StatusHud(MobileApp& app) : app_(app) {}

    // Real time of the last tap on the status portrait; minus infinity makes the next tap a first one.
    double lastControlPortraitTap = -std::numeric_limits<double>::infinity();
    // The player's look as the portrait shows it.
    std::int32_t statusClass = 0;
    std::int32_t statusGender = 0;
    std::int32_t statusMorph = 0;

    // The panel for the HUD's left column; none until the status HUD exists.
    ElementRef CreateStatusHud(bool firstMap) { return nullptr; }
    void HandleStatusPacket(const GamePacket& fields) {}
    void RefreshStatusPortrait() {}
    void ToggleStatusExperience() {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
