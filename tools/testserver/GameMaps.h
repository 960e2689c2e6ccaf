#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testserver {

class GameWorld;

// The game server's world map and party pings, for the stand-in's channel endpoint. It answers:
//   "wmap_open"  -> the layout ("wmap_lay 0" with one "map.x.y.floor" tile per map, the teleports as
//                   "wmap_warp", "wmap_end"), the roads "wmap_por", the discovered maps "wmap_disc" and
//                   "wmap_disc_end", travel unlocked "wmap_unlock 1" and the other players "wmap_mem" (kind 2,
//                   every one on a map of the layout; the personal miniland is not on it);
//   "party_ping {map} {x} {y} {kind}" -> relayed to the party: back to the sender under its name, then the
//                   party member the server plays answers with a "Regroup here" two cells east;
// anything else is not answered. The lobby calls it under its lock (the ping ids are its only state).
class GameMaps {
public:
    struct Road {
        std::int32_t sourceMap, sourceX, sourceY, destinationMap, destinationX, destinationY;
    };
    // Where each map lies on the world plane (top-left cell), and the roads between them: each leaves its
    // source map on an open cell by the map's edge and arrives on an open cell of the other.
    struct Tile {
        std::int32_t map, x, y, floor;
    };
    static constexpr std::array<Tile, 2> Tiles{{{1, 0, 0, 1}, {2, 104, 40, 1}}};
    static constexpr std::array<Road, 2> Roads{{{1, 92, 69, 2, 24, 42}, {2, 24, 42, 1, 92, 69}}};
    // The Warden of the field teleports to the village square for this much gold.
    static constexpr std::int32_t WardenNpc = 101;
    static constexpr std::int32_t TeleportGold = 500;
    static constexpr std::int32_t TeleportArgument = 1;
    // The party member the server plays.
    static constexpr std::string_view MemberName = "Brin^Oakheart";

    std::vector<std::string> Answer(const GameWorld& world, std::int32_t playerId, const std::string& playerName,
                                    const std::string& packet);

private:
    std::uint32_t nextPing_ = 1;
};

}  // namespace quorvel::testserver
