#pragma once

#include <cstdint>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "world/Cell.h"

namespace quorvel {

// The minimap and the world map with their party pings. The views themselves come with the map views; until
// then the minimap is its bare frame in the HUD's top corner, whose side column holds what stands beside it.
class MobileMapViews {
public:
    // The world map described by the new design when true, the classic one when false.
    bool UseNewWorldMap = true;
    ElementRef page;
    ElementRef minimap;
    ElementRef minimapSide;

    // The minimap on a new HUD page, the one on the page before taken away.
    void Attach(const ElementRef& hudPage);
    // Puts an element at the top of the minimap's side column.
    void AttachNoticeStrip(const ElementRef& strip);
    void HandlePacket(const GamePacket& fields) {}
    void SetPlayer(std::int32_t mapId, Cell cell) {}
    void SetPlayerDirection(std::int32_t direction) {}
    // An actor the server moved or teleported.
    void MoveActor(std::int32_t type, std::int32_t id, Cell cell) {}
    void Reset() {
        page.reset();
        minimap.reset();
        minimapSide.reset();
    }
    void ClearPartyPingState() {}
};

}  // namespace quorvel
