#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testserver/GameWorld.h"

// The portals between the stand-in's maps and the time-space stone on the field: announced on every arrival on a
// map ("gp", "wp"), and "preq" next to a portal takes the character to the other map's arrival cell.
namespace quorvel::testserver {

class GamePortals {
public:
    struct Portal {
        std::int32_t mapId = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t destination = 0;
        std::int32_t type = 0;
        std::int32_t id = 0;
        std::int32_t arrivalX = 0;  // where the traveller stands on the destination map
        std::int32_t arrivalY = 0;
    };
    struct Stone {
        std::int32_t mapId = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t id = 0;
        std::int32_t kind = 0;
        std::int32_t minLevel = 0;
        std::int32_t maxLevel = 0;
    };

    // Places the portals and the stone on open cells of the world's maps near their spawns, but never next to
    // where characters arrive nor where NPCs and monsters stand, and keeps the monsters off them.
    explicit GamePortals(GameWorld& world);

    const std::vector<Portal>& Portals() const { return portals_; }
    const std::vector<Stone>& Stones() const { return stones_; }
    // The "gp" and "wp" lines of a map.
    std::vector<std::string> Announce(std::int32_t mapId) const;
    // The answer to a character's packet: for "preq" on or next to a portal of its map, the travel to the portal's
    // destination and the portals there; nothing for anything else.
    std::vector<std::string> Answer(GameWorld& world, std::int32_t playerId, const std::string& packet) const;

private:
    std::vector<Portal> portals_;
    std::vector<Stone> stones_;
};

}  // namespace quorvel::testserver
