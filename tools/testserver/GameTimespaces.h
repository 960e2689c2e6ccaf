#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "testserver/GameWorld.h"

// The game server's time-spaces, for the stand-in's channel endpoint: the field's stone opens the time-space hall
// (its own map), whose guardians must fall before its exit lets the party out; the score grows with every one
// felled, and a cleared hall ends with the result and a reward draw before the way back to the stone.
namespace quorvel::testserver {

class GamePortals;
class GameInventory;

class GameTimespaces {
public:
    // The hall's id and size on the radar, where the party arrives, and its exit door on the dais.
    static constexpr std::int32_t TimespaceId = 1;
    static constexpr std::int32_t ExitX = 12;
    static constexpr std::int32_t ExitY = 4;
    // Guardians to fell, points for each, and the lives the party has.
    static constexpr std::int32_t Guardians = 2;
    static constexpr std::int32_t PointsPerGuardian = 150;
    static constexpr std::int32_t Lives = 3;
    // The clocks in tenths of a second: the mission, then the hall.
    static constexpr std::int32_t MissionTenths = 3000;
    static constexpr std::int32_t RoomTenths = 1800;
    // A stone is inspected and entered from at most this many cells away.
    static constexpr std::int32_t StoneReach = 4;
    // The draw: item, amount.
    static constexpr std::pair<std::int32_t, std::int32_t> Rewards[] = {{2001, 3}, {2003, 1}};

    // The answer to a character's packet: "treq" at a stone of its map (the entry window, or the entry into the
    // hall), "preq" at the hall's exit (the result once the guardians fell, a refusal before), "rsel" after a
    // success (the drawn rewards, given to the bags) and "escape" or "rxit 1" (back to where the character
    // stood at the stone). Refusals come as "tsop". `level` is the character's level.
    std::vector<std::string> Answer(GameWorld& world, const GamePortals& portals, GameInventory& inventory,
                                    std::int32_t playerId, std::int32_t level, const std::string& packet);
    // A monster the character felled: in the hall, the objectives and the score move.
    std::vector<std::string> CountDefeat(std::int32_t playerId, const WorldActor& monster);
    // The character is in a time-space (its run is kept until it leaves through "escape" or "rxit").
    bool Running(std::int32_t playerId) const { return runs_.contains(playerId); }

private:
    struct Run {
        std::int32_t returnMap = 0;
        std::int32_t returnX = 0;
        std::int32_t returnY = 0;
        std::int32_t felled = 0;
        std::int32_t score = 0;
        bool finished = false;
        bool drawn = false;
    };

    static std::string Objectives(const Run& run);
    std::vector<std::string> Enter(GameWorld& world, std::int32_t playerId, const WorldActor& at);
    std::vector<std::string> Leave(GameWorld& world, const GamePortals& portals, std::int32_t playerId);

    std::map<std::int32_t, Run> runs_;  // by player id
};

}  // namespace quorvel::testserver
