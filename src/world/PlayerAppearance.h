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
// with; the appearance packets of every player ("c_info", "c_mode" 1, "eq", "equip", "pairy"). Main thread only.
class PlayerAppearance {
public:
    explicit PlayerAppearance(MobileApp& app) : app_(app) {}

    std::optional<std::pair<std::int32_t, MobilePlayerAppearance>> localPlayerAppearance;
    std::optional<MobileWornGear> localWornGear;

    // Offered every packet while entering or in the world; a short packet or a bad id drops it silently.
    void HandlePlayerAppearancePacket(const GamePacket& fields);
    // The look the local player is shown with on entering a map, remembered as the local look.
    MobilePlayerAppearance MapPlayerAppearance(const MobilePlayerAppearance& lobby);

private:
    void HandleCharacterInfo(const GamePacket& fields);
    void HandleMorph(const GamePacket& fields);
    void HandleVisibleEquipment(const GamePacket& fields);
    void HandleWornEquipment();
    void HandleFairy(const GamePacket& fields);
    // The gear a "c_info" look wears: the last known, else the stored look's, else the chosen lobby slot's.
    MobileWornGear KnownGear() const;

    MobileApp& app_;
};

}  // namespace quorvel
