#include "testserver/GamePortals.h"

#include <cstdlib>

#include "platform/core/Text.h"

namespace quorvel::testserver {

namespace {

// A portal a few cells east of each map's spawn leads to the other map; travellers arrive two cells west of the
// portal there, out of its reach so that the next step does not take them straight back.
constexpr std::int32_t PortalOffsetX = 4;
constexpr std::int32_t ArrivalOffsetX = -2;

}  // namespace

GamePortals::GamePortals(const GameWorld& world) {
    // The open maps; the miniland is reached otherwise.
    std::vector<std::int32_t> maps = world.MapIds();
    std::erase(maps, mapgen::MinilandMapId);
    struct Spot {
        std::int32_t x, y;
    };
    std::vector<Spot> portalCells;
    for (const std::int32_t mapId : maps) {
        const mapgen::GeneratedMap map = mapgen::GenerateMap(mapId);
        const auto [x, y] = world.NearestOpen(mapId, map.spawnX + PortalOffsetX, map.spawnY);
        portalCells.push_back({x, y});
    }
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const std::size_t to = (i + 1) % maps.size();
        const auto [ax, ay] = world.NearestOpen(maps[to], portalCells[to].x + ArrivalOffsetX, portalCells[to].y);
        portals_.push_back({maps[i], portalCells[i].x, portalCells[i].y, maps[to], static_cast<std::int32_t>(i),
                            static_cast<std::int32_t>(i + 1), ax, ay});
    }
    const mapgen::GeneratedMap field = mapgen::GenerateMap(maps.front());
    const auto [sx, sy] = world.NearestOpen(maps.front(), field.spawnX - 4, field.spawnY + 3);
    stones_.push_back({maps.front(), sx, sy, 1, 1, 10, 30});
}

std::vector<std::string> GamePortals::Announce(std::int32_t mapId) const {
    std::vector<std::string> lines;
    for (const Portal& p : portals_) {
        if (p.mapId == mapId) lines.push_back(Text::Format("gp {0} {1} {2} {3} {4}", p.x, p.y, p.destination, p.type, p.id));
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
