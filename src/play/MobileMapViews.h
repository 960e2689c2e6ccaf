#pragma once

#include <cstdint>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "world/Cell.h"

namespace quorvel {

// The minimap and the world map with their party pings. The views themselves come with the map views; until
// then they keep no state and show nothing.
class MobileMapViews {
public:
    // The world map described by the new design when true, the classic one when false.
    bool UseNewWorldMap = true;

    void Attach(const ElementRef& hudPage) {}
    void HandlePacket(const GamePacket& fields) {}
    void SetPlayer(std::int32_t mapId, Cell cell) {}
    void SetPlayerDirection(std::int32_t direction) {}
    void Reset() {}
    void ClearPartyPingState() {}
};

}  // namespace quorvel
