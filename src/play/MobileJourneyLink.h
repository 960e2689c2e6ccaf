#pragma once

#include <cstdint>

#include "world/Cell.h"

namespace quorvel {

// One crossing of a journey: a road taken through a portal (Npc 0) or an NPC's teleport.
struct MobileJourneyLink {
    std::int32_t Map = 0;          // where the crossing is taken
    std::int32_t Destination = 0;  // the map reached
    std::int32_t Argument = 0;     // passed to the NPC's teleport service; 0 for roads
    std::int32_t Gold = 0;         // 0 for roads
    std::int32_t Npc = 0;
    Cell Source;   // the portal's cell, or the NPC's interaction cell
    Cell Arrival;  // where the player arrives on Destination

    MobileJourneyLink() = default;
    MobileJourneyLink(std::int32_t map, Cell source, std::int32_t destination, Cell arrival, std::int32_t npc,
                      std::int32_t argument, std::int32_t gold)
        : Map(map), Destination(destination), Argument(argument), Gold(gold), Npc(npc), Source(source),
          Arrival(arrival) {}

    bool IsTeleport() const { return Npc != 0; }
    friend bool operator==(const MobileJourneyLink&, const MobileJourneyLink&) = default;
};

}  // namespace quorvel
