#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "app/GamePacket.h"
#include "world/MobilePlayerAppearance.h"
#include "world/MobileWornGear.h"

namespace quorvel {

class MobileApp;

// The local player's look: the last one received and the last known worn gear, and the look a map is entered
// with. The appearance packets come with the players' appearance; until then the look is the lobby's.
class PlayerAppearance {
public:
    explicit PlayerAppearance(MobileApp& app) : app_(app) {}

    std::optional<std::pair<std::int32_t, MobilePlayerAppearance>> localPlayerAppearance;
    std::optional<MobileWornGear> localWornGear;

    void HandlePlayerAppearancePacket(const GamePacket& fields) {}
    // The look the local player is shown with on entering a map, remembered as the local look.
    MobilePlayerAppearance MapPlayerAppearance(const MobilePlayerAppearance& lobby);

private:
    MobileApp& app_;
};

}  // namespace quorvel
