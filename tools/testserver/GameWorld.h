#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "mapgen/MapGenerator.h"
#include "platform/core/Clock.h"
#include "testserver/GameStatus.h"
#include "testserver/LobbyCharacterRecord.h"

namespace quorvel::catalogs {
struct SkillData;
}

// The game server's world, for the stand-in's channel endpoint: our generated maps with their walk grids, the
// NPCs and monsters standing on each, and where every character in the world is. The server checks every walk
// of a character and lets the monsters wander near their homes (GameWalk.cpp).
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
    std::int32_t dialog = 0;  // an NPC's conversation, 0 for none
};

// Safe to call from the server's connection threads.
class GameWorld {
public:
    // Where a character first enters unless a test places it elsewhere: the lobby slot picks the map (slot 0 the
    // field, slot 1 the village, slot 2 the field again), so a person trying things by hand reaches every map.
    static std::int32_t EntryMap(std::int32_t slot);

    // The speeds "cond" and "mv" give: a straight cell takes 2.5 / speed seconds.
    static constexpr std::int32_t PlayerSpeed = 10;
    static constexpr std::int32_t MonsterSpeed = 4;
    // A walk may end this much earlier than the character's speed allows (packets bunch up on the way).
    static constexpr double WalkTolerance = 0.25;
    // Monsters step to a neighbouring cell every 1.5 to 4 s, never farther than this from their home.
    static constexpr std::int32_t WanderRadius = 3;

    // A world whose fights move the hit points `status` keeps (a server's one copy of every character's own
    // state); without one, a world of its own keeps them.
    GameWorld();
    explicit GameWorld(GameStatus& status);
    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    // Puts the character into the world under `playerId` (on its map's spawn cell the first time, where it left
    // otherwise) and returns the packets a server sends for it: the character ("c_info", "at" with the map id as
    // the map's music key, "cond", its own "in"), an "in" for every other actor of the map (followed by the sign,
    // "shopi", of a shopkeeper), then its skill list.
    std::vector<std::string> Enter(const LobbyCharacterRecord& character, std::int32_t playerId);
    // Takes a character in the world to a cell of another map (or of its own) and returns what the server sends
    // for it: "at", "cond", its own "in" and an "in" for every other actor there. Nothing for a character not in
    // the world or a map that is not known.
    std::vector<std::string> ChangeMap(std::int32_t playerId, std::int32_t mapId, std::int32_t x, std::int32_t y);
    // The character leaves the world (its connection ended); it keeps its place for the next entry.
    void Leave(std::int32_t playerId);
    // A character in the world reached `level`: those who see it come into view from now on are told it.
    void SetLevel(std::int32_t playerId, std::int32_t level);

    // Puts a character on a map cell: one not in the world enters there next (tests choose where it starts); one in
    // the world stands there now, moved by the server (a glide, a teleport) with what tells its client.
    void Place(std::int32_t playerId, std::int32_t mapId, std::int32_t x, std::int32_t y);

    std::vector<std::int32_t> MapIds() const;
    // The open cell nearest to a wanted one (within 7 rings) that `suits` (every open cell by default), else the
    // wanted cell.
    std::pair<std::int32_t, std::int32_t> NearestOpen(
        std::int32_t mapId, std::int32_t x, std::int32_t y,
        const std::function<bool(std::int32_t x, std::int32_t y)>& suits = {}) const;
    // Monsters never step onto a kept-clear cell (a portal's).
    void KeepClear(std::int32_t mapId, std::int32_t x, std::int32_t y);
    // Open in the map's grid and, in the miniland, not under furniture.
    bool Walkable(std::int32_t mapId, std::int32_t x, std::int32_t y) const;
    // Every actor of a map (players in the world included), ordered by type and id.
    std::vector<WorldActor> Actors(std::int32_t mapId) const;
    std::optional<WorldActor> Find(std::int32_t type, std::int32_t id) const;

    // The spawn packet of an actor as the client reads it.
    static std::string SpawnPacket(const WorldActor& actor, const LobbyCharacterRecord* character = nullptr);

    // The clock walks are timed and monsters wander by: the steady clock unless a test gives its own, which must
    // outlive the world.
    void SetClock(const Clock* clock);
    // That clock's time in seconds; the stand-in's other timed things (NPC talk) go by it too.
    double Now() const { return clock_->Now(); }
    // The answer to a character's "walk {x} {y} 0 {speed}": nothing when the server accepts the cells (a straight
    // or diagonal run of open cells no longer than a batch, not faster than the character's speed), else the
    // correction "tp 1 {id} {x} {y}" back to the cell the server keeps. Other packets get nothing.
    std::vector<std::string> Walk(std::int32_t playerId, const std::string& packet);
    // What the character's map did since the last call, as "mv" lines: the monsters that wandered and the other
    // characters that walked. Also a monster standing again after its fall and a character that came onto the
    // map, as their "in", and "out 1 {id}" for a character that left it.
    std::vector<std::string> TakeMoves(std::int32_t playerId);
    // ChangeMap to the spawn cell of that map (or of its own again).
    std::vector<std::string> Teleport(std::int32_t playerId, std::int32_t mapId);

    // Combat (GameCombat.cpp). A slain monster stays away this long, then stands at its home again.
    static constexpr double RespawnSeconds = 3;
    // The character's skill list as sent on entry: "ski" with the learned skills of the catalog, the basic
    // attacks first.
    static std::string SkillList();
    // The hit points the healing skill gives back.
    static constexpr std::int32_t HealAmount = 120;
    // The answer to a character's "u_s {slot} {type} {id}" with the attack skill of that slot (0 and 1 the basic
    // attacks): on a monster of its map within the skill's range (one cell of slack), the character's cast and
    // hit ("ct", "su" with the skill and its cooldown); a monster still standing strikes back ("ct", "su" on the
    // character) and bleeds after a critical hit ("dm"); a character brought low recovers ("rc"). A monster
    // brought to 0 falls (its "su" has field 11 "0"); TakeMoves tells its return. A monster gone or out of range
    // gives "cancel 0 3 {id}". On a character of its map (type 1): the cast and a harmless "su", and for the
    // healing skill its recovery ("rc"). Hit points of characters are those GameStatus keeps, whose "stat" tells
    // every change. Hits follow a fixed pattern, so tests know every amount. Other packets, and slots without a
    // skill, get nothing.
    std::vector<std::string> Attack(std::int32_t playerId, const std::string& packet);
    // The character strikes the nearest standing monster of its map with its primary attack, wherever it is.
    std::vector<std::string> StrikeNearest(std::int32_t playerId);
    // The monsters the character felled since the last call, as they stood when they fell.
    std::vector<WorldActor> TakeFelled(std::int32_t playerId);
    // Whose hit points the fights move.
    GameStatus& Status() { return status_; }
    const GameStatus& Status() const { return status_; }

private:
    using Key = std::pair<std::int32_t, std::int32_t>;   // type, id
    using Spot = std::pair<std::int32_t, std::int32_t>;  // x, y
    struct Wanderer {
        Spot home;
        double nextStepAt = -1;  // -1 until its map is first looked at
        std::minstd_rand random;
    };

    struct MapState {
        mapgen::GeneratedMap map;
        std::vector<WorldActor> residents;  // NPCs and monsters
        // Slain monsters with the time they stand again.
        std::vector<std::pair<WorldActor, double>> fallen;
    };

    const MapState* MapOf(std::int32_t mapId) const;
    bool CanStep(std::int32_t mapId, Spot from, std::int32_t dx, std::int32_t dy) const;
    // Under the lock: the packets that show the character its map, which its client then knows.
    std::vector<std::string> MapPackets(const WorldActor& player);
    // Under the lock: what the character's client knows of its map, as the entry just told it.
    void HearMap(const WorldActor& player);
    void Wander(MapState& state, double now);
    // Under the lock: the fallen monsters whose time has come stand at their homes again.
    void Revive(MapState& state, double now);
    // Under the lock: `you` strikes the standing monster `monsterId` of `map` with `skill`.
    std::vector<std::string> Strike(WorldActor& you, MapState& map, std::int32_t monsterId,
                                    const catalogs::SkillData& skill);

    GameStatus ownStatus_;
    GameStatus& status_;
    mutable std::mutex mutex_;
    std::map<std::int32_t, MapState> maps_;
    std::map<std::int32_t, std::vector<Spot>> clear_;       // by map: cells monsters keep off
    std::map<std::int32_t, WorldActor> players_;            // every character that ever entered, by player id
    std::map<std::int32_t, LobbyCharacterRecord> present_;  // characters in the world now
    SteadyClock steady_;
    const Clock* clock_ = &steady_;
    std::map<std::int32_t, Wanderer> wanderers_;              // by monster id
    std::map<std::int32_t, double> walkReadyAt_;              // player id -> when its accepted walking ends
    std::map<std::int32_t, std::map<Key, Spot>> heard_;       // player id -> where its client has each actor
    std::map<std::int32_t, std::int32_t> strikes_;            // player id -> attacks answered, for the hit pattern
    std::map<std::int32_t, std::vector<WorldActor>> felled_;  // player id -> monsters felled, not yet taken
};

}  // namespace quorvel::testserver
