/*
 * Answers a player's two map requests from the fixed tile and road tables and the live world.
 * Opening the map changes nothing and rebuilds every line from those tables and from where the
 * actors stand now; a party ping reads no world state and only moves the ping counter on. A packet
 * of another shape, or a ping with a bad number, gets an empty answer.
 */
#include "testserver/GameMaps.h"

#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {

std::vector<std::string> GameMaps::Answer(const GameWorld& world, std::int32_t playerId, const std::string& playerName,
                                          const std::string& packet) {
    const std::vector<std::string> fields = Text::SplitFields(packet);
    if (fields[0] == "wmap_open" && fields.size() == 1) {
        std::string lay = "wmap_lay 0";
        for (const Tile& tile : Tiles) lay += Text::Format(" {0}.{1}.{2}.{3}", tile.map, tile.x, tile.y, tile.floor);
        std::string warp = "wmap_warp";
        // Without the Warden in the world the line goes out with no teleport. The 2 written into
        // the format is the map Roads[0] leads to, so a changed road has to change both: the entry
        // ends in 2.24.42.500.
        if (const auto warden = world.Find(2, WardenNpc)) {
            warp += Text::Format(" {0}.{1}.{2}.{3}.{4}.2.{5}.{6}.{7}", warden->mapId, warden->x, warden->y, WardenNpc,
                                 TeleportArgument, Roads[0].destinationX, Roads[0].destinationY, TeleportGold);
        }
        std::string roads = "wmap_por";
        for (const Road& r : Roads) {
            roads += Text::Format(" {0}.{1}.{2}.{3}.{4}.{5}", r.sourceMap, r.sourceX, r.sourceY, r.destinationMap,
                                  r.destinationX, r.destinationY);
        }
        std::string discovered = "wmap_disc";
        std::string members = "wmap_mem";
        for (const Tile& tile : Tiles) {
            discovered += Text::Format(" {0}", tile.map);
            for (const WorldActor& actor : world.Actors(tile.map)) {
                if (actor.type == 1 && actor.id != playerId) {
                    members += Text::Format(" 2.{0}.{1}.{2}.{3}", actor.id, tile.map, actor.x, actor.y);
                }
            }
        }
        return {lay, warp, "wmap_end", roads, discovered, "wmap_disc_end", "wmap_unlock 1", members};
    }
    if (fields[0] == "party_ping" && fields.size() == 5) {
        const auto map = Text::TryParseInt(fields[1]);
        const auto x = Text::TryParseInt(fields[2]);
        const auto y = Text::TryParseInt(fields[3]);
        const auto kind = Text::TryParseInt(fields[4]);
        if (!map || !x || !y || !kind || *kind < 0 || *kind > 3) return {};
        std::string sender = playerName;
        // The name must stay one field of the space-separated line.
        for (char& c : sender) {
            if (c == ' ') c = '^';
        }
        // Both ids come from one counter, so the two lines differ: the first request takes 1 and
        // 2, the next 3 and 4.
        const std::uint32_t own = nextPing_++;
        const std::uint32_t answer = nextPing_++;
        return {Text::Format("party_ping {0} {1} {2} {3} {4} 1 {5}", own, *kind, *map, *x, *y, sender),
                Text::Format("party_ping {0} 0 {1} {2} {3} 1 {4}", answer, *map, *x + 2, *y, MemberName)};
    }
    return {};
}

}  // namespace quorvel::testserver
