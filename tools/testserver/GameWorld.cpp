/*
 * Builds the game world from generated maps, stands a fixed cast of NPCs and monsters on them, and
 * turns what happens to characters into the text packets a client reads. Two tables carry the
 * player state: players_ remembers where a character stands even after it leaves, while present_
 * holds the records of those in the world now, so a character counts as visible when it is in
 * both. Enter and ChangeMap update that state under mutex_ and then share MapPackets to describe
 * the map. The mutex is not recursive, so the helpers that run under it take no lock themselves.
 */
#include "testserver/GameWorld.h"

#include <algorithm>

#include "catalogs/CatalogData.h"
#include "catalogs/NpcData.h"
#include "platform/core/Text.h"
#include "testserver/GameFarm.h"
#include "testserver/GameMiniland.h"

namespace quorvel::testserver {
namespace {

// Who lives where: a handful of NPCs and monsters near each map's spawn, on cells the generator left open. Their
// appearances are monster and NPC numbers of the built-in target catalog (tools/catalogs), which share one
// numbering: monsters from 1, NPCs from 301. The time-space hall's two guardians stand between the party and the
// exit; in the raid's crypt two boars guard the way to the boss on its dais.
struct Resident {
    std::int32_t mapId;
    std::int32_t type;
    std::int32_t id;
    std::int32_t appearance;
    // Offsets from the map's spawn cell, not map coordinates: the Warden's -3, -2 asks for the
    // cell three left of the spawn and two up in y. The constructor moves a blocked wish to the
    // nearest open cell.
    std::int32_t dx;
    std::int32_t dy;
    const char* name;
};

// A mapId here must be one mapgen::MapIds() gives, as the constructor looks it up with at(), which
// throws otherwise. Ids must stay distinct within a type, because Find returns the first match
// across all maps.
constexpr Resident Residents[] = {
    {1, 2, 101, 301, -3, -2, "Warden"},       {1, 3, 2001, 1, 6, 3, "Meadow^Slime"},
    {1, 3, 2002, 1, 8, -4, "Meadow^Slime"},   {1, 3, 2003, 2, -7, 6, "Thorn^Boar"},
    {1, 3, 2004, 3, 10, 8, "Ember^Wisp"},     {2, 2, 201, 302, -2, -4, "Innkeeper"},
    {2, 2, 202, 303, 4, -3, "Smith"},         {2, 2, 203, 301, 0, 6, "Guard"},
    {4100, 3, 2101, 2, -3, -6, "Thorn^Boar"}, {4100, 3, 2102, 3, 3, -6, "Ember^Wisp"},
    {4200, 3, 2201, 3, 0, -20, "Ember^Wisp"}, {4200, 3, 2202, 2, -3, -9, "Thorn^Boar"},
    {4200, 3, 2203, 2, 3, -9, "Thorn^Boar"},
};

}  // namespace

// Passing ownStatus_ before it is constructed works because the other constructor merely binds the
// reference; ownStatus_ is declared ahead of status_ and is complete when the body runs.
GameWorld::GameWorld() : GameWorld(ownStatus_) {}

GameWorld::GameWorld(GameStatus& status) : status_(status) {
    for (std::int32_t id : mapgen::MapIds()) {
        MapState& state = maps_[id];
        state.map = mapgen::GenerateMap(id);
    }
    // This runs after the maps are generated, since NearestOpen reads their grids.
    for (const Resident& r : Residents) {
        MapState& state = maps_.at(r.mapId);
        WorldActor actor;
        actor.type = r.type;
        actor.id = r.id;
        actor.appearance = r.appearance;
        actor.mapId = r.mapId;
        actor.name = r.name;
        // The conversation is looked up by the resident's own id, not its appearance, so two NPCs
        // with the same look can talk differently.
        if (r.type == 2) actor.dialog = catalogs::NpcDialog(r.id);
        const auto [x, y] = NearestOpen(r.mapId, state.map.spawnX + r.dx, state.map.spawnY + r.dy);
        actor.x = x;
        actor.y = y;
        state.residents.push_back(actor);
    }
}

// Takes no lock, as it reads just the maps. The result may be a blocked cell when nothing suits
// within the rings, so a caller that needs an open one has to check it.
std::pair<std::int32_t, std::int32_t> GameWorld::NearestOpen(
    std::int32_t mapId, std::int32_t wantX, std::int32_t wantY,
    const std::function<bool(std::int32_t x, std::int32_t y)>& suits) const {
    // Searched outward ring by ring.
    for (std::int32_t ring = 0; ring < 8; ++ring) {
        for (std::int32_t y = wantY - ring; y <= wantY + ring; ++y) {
            for (std::int32_t x = wantX - ring; x <= wantX + ring; ++x) {
                // The larger of the two distances must equal the ring, which skips cells inner
                // rings have tried: around (10, 10), ring 1 tests (9, 9) to (11, 11) but not (10,
                // 10). Walkable comes first, so suits is asked about open cells within the map.
                if (std::max(std::abs(x - wantX), std::abs(y - wantY)) == ring && Walkable(mapId, x, y) &&
                    (!suits || suits(x, y))) {
                    return {x, y};
                }
            }
        }
    }
    return {wantX, wantY};
}

void GameWorld::KeepClear(std::int32_t mapId, std::int32_t x, std::int32_t y) {
    const std::lock_guard lock(mutex_);
    clear_[mapId].push_back({x, y});
}

std::int32_t GameWorld::EntryMap(std::int32_t slot) {
    // A character enters on an open map; its miniland is reached from there.
    std::vector<std::int32_t> ids = mapgen::MapIds();
    std::erase_if(ids, mapgen::IsInstancedMap);
    // A negative slot counts as 0 and higher slots wrap round; with two open maps, slot 3 gives 3
    // % 2 = 1, the second. At least one map must remain after the filter, or the remainder would
    // divide by zero.
    return ids[static_cast<std::size_t>(std::max(slot, 0)) % ids.size()];
}

const GameWorld::MapState* GameWorld::MapOf(std::int32_t mapId) const {
    const auto found = maps_.find(mapId);
    return found == maps_.end() ? nullptr : &found->second;
}

bool GameWorld::Walkable(std::int32_t mapId, std::int32_t x, std::int32_t y) const {
    const MapState* state = MapOf(mapId);
    // The bounds are tested before the grid is indexed; callers such as NearestOpen do pass cells
    // beyond the edges.
    if (!state || x < 0 || y < 0 || x >= state->map.width || y >= state->map.height) return false;
    if (mapId == mapgen::MinilandMapId && GameMiniland::Covers(x, y)) return false;
    if (mapId == mapgen::FamilyMinilandMapId && GameMiniland::Covers(x, y, GameFarm::Pieces())) return false;
    // Cells start at byte 4 of the grid, row by row, and a set lowest bit means blocked. On a map
    // 100 wide, cell (3, 2) is byte 4 + 3 + 200 = 207.
    return (static_cast<unsigned char>(state->map.grid[4 + static_cast<std::size_t>(x + y * state->map.width)]) & 1) ==
           0;
}

std::vector<std::int32_t> GameWorld::MapIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& [id, state] : maps_) ids.push_back(id);
    return ids;
}

// Without a character record, a player is described with the default record's looks and level; for
// other types the record is ignored.
std::string GameWorld::SpawnPacket(const WorldActor& actor, const LobbyCharacterRecord* character) {
    if (actor.type == 1) {
        const LobbyCharacterRecord plain;
        const LobbyCharacterRecord& c = character ? *character : plain;
        // in 1 name - id x y direction authority gender hair colour class gear hp% mp% resting party ... morph 0 0
        // family-id family-name reputation level: the family is told apart ("gidx"), so none is claimed here.
        return Text::Format("in 1 {0} - {1} {2} {3} {4} 0 {5} {6} {7} {8} -1 100 100 0 0 0 0 0 0 0 0 0 0 -1 - 0 {9}",
                            actor.name, actor.id, actor.x, actor.y, actor.direction, c.gender, c.hairStyle, c.hairColor,
                            c.classId, c.level);
    }
    // in type appearance id x y direction hp% mp% dialog 0 0 -1 1 0 -1 own-name 0 -1 0 0 0 0 0 0 name. An NPC
    // named otherwise than the look it wears (the village's guard wears the Warden's) says its own name, which the
    // client shows in place of the look's.
    std::string shown = actor.name;
    // Names travel with '^' for a space, since spaces separate the packet's fields. Only this copy
    // is changed, to compare with the catalog's name; the packet keeps the '^' form.
    std::ranges::replace(shown, '^', ' ');
    const auto look = std::ranges::find(catalogs::Monsters(), actor.appearance, &catalogs::MonsterData::vnum);
    // A look missing from the catalog gives "-" like a matching name does, and so does any
    // monster.
    const bool ownName = actor.type == 2 && look != catalogs::Monsters().end() && shown != look->nameEn;
    return Text::Format("in {0} {1} {2} {3} {4} {5} 100 100 {6} 0 0 -1 1 0 -1 {7} 0 -1 0 0 0 0 0 0 {8}", actor.type,
                        actor.appearance, actor.id, actor.x, actor.y, actor.direction, actor.dialog,
                        ownName ? actor.name : "-", actor.name);
}

std::vector<std::string> GameWorld::Enter(const LobbyCharacterRecord& character, std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    // An entry already made by Place or an earlier visit is kept, so first is false and the
    // character appears at that cell, unless the map is unknown or a miniland.
    auto [at, first] = players_.try_emplace(playerId);
    WorldActor& player = at->second;
    // The minilands are left with the connection: their furniture comes only with the way in.
    if (first || !MapOf(player.mapId) || player.mapId == mapgen::MinilandMapId ||
        player.mapId == mapgen::FamilyMinilandMapId) {
        player.mapId = EntryMap(character.slot);
        const MapState& entry = maps_.at(player.mapId);
        player.x = entry.map.spawnX;
        player.y = entry.map.spawnY;
        player.direction = 2;
    }
    player.type = 1;
    player.id = playerId;
    player.name = character.name;
    // Must precede MapPackets, which fetches this record with at().
    present_[playerId] = character;

    std::vector<std::string> packets{
        Text::Format("c_info {0} - -1 -1 - {1} 0 {2} {3} {4} {5} 0 0 0 0", character.name, playerId, character.gender,
                     character.hairStyle, character.hairColor, character.classId),
    };
    for (std::string& line : MapPackets(player)) packets.push_back(std::move(line));
    packets.push_back(SkillList());
    return packets;
}

// The player must be in present_ and on a known map, which both callers make sure of; neither
// lookup here is checked.
std::vector<std::string> GameWorld::MapPackets(const WorldActor& player) {
    const LobbyCharacterRecord& character = present_.at(player.id);
    std::vector<std::string> packets{
        Text::Format("at {0} {1} {2} {3} {4} 0 {1} 0 0", player.id, player.mapId, player.x, player.y, player.direction),
        Text::Format("cond 1 {0} 0 0 {1}", player.id, PlayerSpeed),
        SpawnPacket(player, &character),
    };
    for (const WorldActor& actor : MapOf(player.mapId)->residents) {
        packets.push_back(SpawnPacket(actor));
        // A shopkeeper's sign, its title a key of the shop-title table.
        if (const catalogs::ShopSignData* sign = actor.type == 2 ? catalogs::ShopSignOf(actor.id) : nullptr) {
            packets.push_back(Text::Format("shopi 2 {0} 1 0 {1}", actor.id, sign->key));
        }
    }
    for (const auto& [id, other] : players_) {
        // players_ also holds characters that have left or were placed but have not entered, hence
        // the test against present_.
        if (id == player.id || other.mapId != player.mapId || !present_.contains(id)) continue;
        packets.push_back(SpawnPacket(other, &present_.at(id)));
    }
    // Still under the caller's lock, so nobody can move between the packets built above and what
    // is noted as known to the client.
    HearMap(player);
    return packets;
}

std::vector<std::string> GameWorld::ChangeMap(std::int32_t playerId, std::int32_t mapId, std::int32_t x,
                                              std::int32_t y) {
    const std::lock_guard lock(mutex_);
    const auto found = players_.find(playerId);
    // Everything is checked before the first change, so a refused call leaves the character where
    // it was. The cell itself is stored as given; choosing an open one is up to the caller.
    if (found == players_.end() || !present_.contains(playerId) || !MapOf(mapId)) return {};
    WorldActor& player = found->second;
    player.mapId = mapId;
    player.x = x;
    player.y = y;
    player.direction = 2;
    return MapPackets(player);
}

std::vector<std::string> GameWorld::Teleport(std::int32_t playerId, std::int32_t mapId) {
    std::int32_t x = 0, y = 0;
    {
        // The lock is confined to this block because ChangeMap takes the same mutex; holding it
        // across that call would lock it twice on one thread.
        const std::lock_guard lock(mutex_);
        const MapState* map = MapOf(mapId);
        if (!map) return {};
        x = map->map.spawnX;
        y = map->map.spawnY;
    }
    return ChangeMap(playerId, mapId, x, y);
}

void GameWorld::Leave(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    // The players_ entry stays, which is how the next Enter finds the old place. Leaving twice
    // does no harm.
    present_.erase(playerId);
}

void GameWorld::SetLevel(std::int32_t playerId, std::int32_t level) {
    const std::lock_guard lock(mutex_);
    // Changes the record SpawnPacket reads and sends nothing; for a character not present it does
    // nothing.
    if (const auto found = present_.find(playerId); found != present_.end()) found->second.level = level;
}

void GameWorld::Place(std::int32_t playerId, std::int32_t mapId, std::int32_t x, std::int32_t y) {
    const std::lock_guard lock(mutex_);
    // Creates the entry if there is none, without touching present_, so a placed character stays
    // unseen until Enter, which also fills in its name.
    WorldActor& player = players_[playerId];
    player.type = 1;
    player.id = playerId;
    player.mapId = mapId;
    player.x = x;
    player.y = y;
}

std::vector<WorldActor> GameWorld::Actors(std::int32_t mapId) const {
    const std::lock_guard lock(mutex_);
    std::vector<WorldActor> actors;
    if (const MapState* state = MapOf(mapId)) actors = state->residents;
    for (const auto& [id, player] : players_) {
        if (player.mapId == mapId && present_.contains(id)) actors.push_back(player);
    }
    std::sort(actors.begin(), actors.end(), [](const WorldActor& a, const WorldActor& b) {
        // Pairs compare by type first, then id: player (1, 7) comes before NPC (2, 101), and that
        // before monster (3, 2001).
        return std::pair(a.type, a.id) < std::pair(b.type, b.id);
    });
    return actors;
}

// Returns a copy, which stays valid after the lock is released but does not follow later moves. A
// player that has left is not found, though its place is still kept.
std::optional<WorldActor> GameWorld::Find(std::int32_t type, std::int32_t id) const {
    const std::lock_guard lock(mutex_);
    if (type == 1) {
        const auto found = players_.find(id);
        if (found != players_.end() && present_.contains(id)) return found->second;
        return std::nullopt;
    }
    for (const auto& [mapId, state] : maps_) {
        for (const WorldActor& actor : state.residents) {
            if (actor.type == type && actor.id == id) return actor;
        }
    }
    return std::nullopt;
}

}  // namespace quorvel::testserver
