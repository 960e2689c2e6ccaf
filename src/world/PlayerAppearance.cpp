#include "world/PlayerAppearance.h"

#include "app/MobileApp.h"

namespace quorvel {

MobilePlayerAppearance PlayerAppearance::MapPlayerAppearance(const MobilePlayerAppearance& lobby) {
    MobilePlayerAppearance look = lobby;
    if (localPlayerAppearance && localPlayerAppearance->first == app_.playerId) {
        look = localPlayerAppearance->second;
    } else if (localWornGear) {
        look.Gear = *localWornGear;
    }
    localPlayerAppearance = std::pair(app_.playerId, look);
    return look;
}

}  // namespace quorvel
