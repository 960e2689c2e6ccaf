#pragma once

#include <cstdint>
#include <map>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"

namespace quorvel {

class MobileApp;

// Guri: server-driven timed actions with their progress labels, and the guri teleport.
class Guri {
public:
    explicit Guri(MobileApp& app) : app_(app) {}

    // Actor id -> its progress label.
    std::map<std::int32_t, LabelRef> guriProgress;
    // Range of a teleport destination being chosen, 0 when none.
    std::int32_t guriRadius = 0;
    // Real time until which a teleport reply is awaited; 0 or less when none.
    double guriTeleportExpires = 0;
    std::int32_t guriCastSkill = 0;
    bool guriDelayPending = false;

    void BuildGuriActions(const ElementRef& page) {}
    void HandleGuriActionPacket(const GamePacket& fields) {}
    void ResetGuriActions();
    bool TrySelectGuriDestination(ui::Vec2 viewport) { return guriTeleportExpires > 0; }
    void UpdateGuriActions(double now) {}

private:
    [[maybe_unused]] MobileApp& app_;
};

}  // namespace quorvel
