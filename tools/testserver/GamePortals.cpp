#include "testserver/GamePortals.h"

#include <algorithm>
#include <cstdlib>

#include "platform/core/Text.h"

namespace quorvel::testserver {

namespace {

// A portal a few cells east of each map's spawn leads to the other map; travellers arrive a few cells west of the
// portal there. No portal or stone stands within this many cells of a cell where characters arrive (the spawn,
// where the world puts newcomers and the teleports lead, and the portals' arrival cells), so that the first step
// after an arrival never takes anyone through.
constexpr std::int32_t PortalOffsetX = 4;
constexpr std::int32_t ArrivalOffsetX = -4;
constexpr std::int32_t Clearance = 3;
// Nor within this many cells of a monster's home: a monster wanders up to WanderRadius from it, whoever fights it
// stands a cell beside it, and a step that ends a cell from a portal takes the portal.
constexpr std::int32_t MonsterClearance = GameWorld::WanderRadius + 3;

struct Spot {
    std::int32_t x, y;
};

bool FarFrom(std::int32_t x, std::int32_t y, const Spot& spot, std::int32_t clearance = Clearance) {
    return std::max(std::abs(x - spot.x), std::abs(y - spot.y)) >= clearance;
}

}  // namespace

GamePortals::GamePortals(GameWorld& world) {
    // The open maps; the miniland is reached otherwise.
    std::vector<std::int32_t> maps = world.MapIds();
    std::erase_if(maps, mapgen::IsInstancedMap);
    // Away from the spawn, off every cell an NPC or monster stands on and, for a portal, away from the monsters'
    // homes.
    const auto placeable = [&world](std::int32_t mapId, const Spot& spawn, bool portal) {
        const std::vector<WorldActor> residents = world.Actors(mapId);
        return [spawn, residents, portal](std::int32_t x, std::int32_t y) {
            return FarFrom(x, y, spawn) && std::ranges::none_of(residents, [&](const WorldActor& a) {
                       return (a.x == x && a.y == y) ||
                              (portal && a.type == 3 && !FarFrom(x, y, {a.x, a.y}, MonsterClearance));
                   });
        };
    };
    std::vector<Spot> portalCells;
    for (const std::int32_t mapId : maps) {
        const mapgen::GeneratedMap map = mapgen::GenerateMap(mapId);
        const Spot spawn{map.spawnX, map.spawnY};
        const auto [x, y] =
            world.NearestOpen(mapId, map.spawnX + PortalOffsetX, map.spawnY, placeable(mapId, spawn, true));
        portalCells.push_back({x, y});
    }
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const std::size_t to = (i + 1) % maps.size();
        const Spot there = portalCells[to];
        const auto [ax, ay] =
            world.NearestOpen(maps[to], there.x + ArrivalOffsetX, there.y,
                              [there](std::int32_t x, std::int32_t y) { return FarFrom(x, y, there); });
        portals_.push_back({maps[i], portalCells[i].x, portalCells[i].y, maps[to], static_cast<std::int32_t>(i),
                            static_cast<std::int32_t>(i + 1), ax, ay});
    }
    const mapgen::GeneratedMap field = mapgen::GenerateMap(maps.front());
    const auto [sx, sy] = world.NearestOpen(maps.front(), field.spawnX - 4, field.spawnY + 3,
                                            placeable(maps.front(), {field.spawnX, field.spawnY}, false));
    stones_.push_back({maps.front(), sx, sy, 1, 1, 1, 30});
    for (const Portal& p : portals_) world.KeepClear(p.mapId, p.x, p.y);
    for (const Stone& s : stones_) world.KeepClear(s.mapId, s.x, s.y);
}

std::vector<std::string> GamePortals::Announce(std::int32_t mapId) const {
    std::vector<std::string> lines;
    for (const Portal& p : portals_) {
        if (p.mapId == mapId)
            lines.push_back(Text::Format("gp {0} {1} {2} {3} {4}", p.x, p.y, p.destination, p.type, p.id));
    }
    for (const Stone& s : stones_) {
        if (s.mapId == mapId) {
            lines.push_back(Text::Format("wp {0} {1} {2} {3} {4} {5}", s.x, s.y, s.id, s.kind, s.minLevel, s.maxLevel));
        }
    }
    return lines;
}

std::vector<std::string> GamePortals::Answer(GameWorld& world, std::int32_t playerId, const std::string& packet) const {
    if (packet != "preq") return {};
    const auto player = world.Find(1, playerId);
    if (!player) return {};
    for (const Portal& p : portals_) {
        if (p.mapId != player->mapId || std::abs(p.x - player->x) > 1 || std::abs(p.y - player->y) > 1) continue;
        std::vector<std::string> lines = world.ChangeMap(playerId, p.destination, p.arrivalX, p.arrivalY);
        if (lines.empty()) return {};
        lines.insert(lines.begin(), "mapout");
        for (std::string& line : Announce(p.destination)) lines.push_back(std::move(line));
        return lines;
    }
    return {};
}

}  // namespace quorvel::testserver
