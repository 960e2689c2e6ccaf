#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "mapgen/MapGenerator.h"
#include "testserver/LobbyCharacterRecord.h"

// The game server's world, for the stand-in's channel endpoint: our generated maps with their walk grids, the
// NPCs and monsters standing on each, and where every character in the world is.
namespace quorvel::testserver {

// An actor as the server keeps it: type 1 player, 2 NPC, 3 monster.
struct WorldActor {
    std::int32_t type = 0;
    std::int32_t id = 0;
    std::int32_t appearance = 0;  // the visual number of NPCs and monsters
    std::int32_t mapId = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t direction = 2;
    std::string name;
    std::int32_t hp = 100;
    std::int32_t hpMax = 100;
};

// Safe to call from the server's connection threads.
class GameWorld {
public:
    // Where a character first enters unless a test places it elsewhere: the lobby slot picks the map (slot 0 the
    // field, slot 1 the village, slot 2 the field again), so a person trying things by hand reaches every map.
    static std::int32_t EntryMap(std::int32_t slot);

    GameWorld();

    // Puts the character into the world under `playerId` (on its map's spawn cell the first time, where it left
    // otherwise) and returns the packets a server sends for it: the character ("c_info", "at", "cond", its own
    // "in"), then an "in" for every other actor of the map.
    std::vector<std::string> Enter(const LobbyCharacterRecord& character, std::int32_t playerId);
    // The character leaves the world (its connection ended); it keeps its place for the next entry.
    void Leave(std::int32_t playerId);

    // Puts a character that is not in the world on a map cell for its next entry (tests choose where it starts).
    void Place(std::int32_t playerId, std::int32_t mapId, std::int32_t x, std::int32_t y);

    std::vector<std::int32_t> MapIds() const;
    bool Walkable(std::int32_t mapId, std::int32_t x, std::int32_t y) const;
    // Every actor of a map (players in the world included), ordered by type and id.
    std::vector<WorldActor> Actors(std::int32_t mapId) const;
    std::optional<WorldActor> Find(std::int32_t type, std::int32_t id) const;

    // The spawn packet of an actor as the client reads it.
    static std::string SpawnPacket(const WorldActor& actor, const LobbyCharacterRecord* character = nullptr);

private:
    struct MapState {
        mapgen::GeneratedMap map;
        std::vector<WorldActor> residents;  // NPCs and monsters
    };

    const MapState* MapOf(std::int32_t mapId) const;

    mutable std::mutex mutex_;
    std::map<std::int32_t, MapState> maps_;
    std::map<std::int32_t, WorldActor> players_;        // every character that ever entered, by player id
    std::map<std::int32_t, LobbyCharacterRecord> present_;  // characters in the world now
};

}  // namespace quorvel::testserver
