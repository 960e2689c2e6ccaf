#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "testserver/GameWorld.h"

// The game server's guri actions, for the stand-in's channel endpoint: a blink the character aims (the destination
// choice, then the glide to the chosen cell) and a teleport behind its 5 s timed action. The stand-in's commands
// start them; the character's answers finish them.
namespace quorvel::testserver {

class GameGuri {
public:
    // How far a blink reaches (a disc, as the client measures it without a cast skill), and its glide.
    static constexpr std::int32_t BlinkRadius = 5;
    static constexpr std::int32_t GlideTenths = 8;
    static constexpr std::int32_t TeleportMilliseconds = 5000;
    // The waypoint a teleport names in its reply ("guri 710 {x} {y} 1").
    static constexpr std::int32_t Waypoint = 1;

    // What starts an action for a character standing at `at`: "blink" asks for a destination ("guri 1 {radius}
    // 0"); "teleport {x} {y}", for an open cell of its map, starts the timed action ("delay 5000 1
    // #guri^710^{x}^{y}^1"). None for anything else.
    std::optional<std::string> Start(const GameWorld& world, const WorldActor& at, const std::string& command);

    struct Outcome {
        std::vector<std::string> reply;  // to the character
        std::vector<std::string> seen;   // to the others on its map
    };
    // A character's answer: "guri 1 {map} {x} {y}" on an open cell in reach of where the blink began glides it
    // there ("guri 3 1 {id} {x} {y} 3 {tenths} 0 -1 0", seen by the map too); "guri 710 {x} {y} 1" once the whole
    // delay has passed, from the cell it began on, takes it there ("tp 1 {id} {x} {y}"). Each moves the character
    // in the world; anything else, or an answer that does not hold, gets nothing and ends the action.
    Outcome Answer(GameWorld& world, std::int32_t playerId, const std::string& packet);

    // The disc the client uses for the choice without a cast skill: on an exact diagonal ceil(r / √2) steps,
    // elsewhere dx² + dy² ≤ r².
    static bool InBlinkReach(std::int32_t dx, std::int32_t dy, std::int32_t radius);

private:
    struct Pending {
        bool blink = false;
        std::int32_t mapId = 0;
        std::int32_t fromX = 0, fromY = 0;
        std::int32_t toX = 0, toY = 0;  // a teleport's target
        double startedAt = 0;
    };

    std::map<std::int32_t, Pending> pending_;  // by player id
};

}  // namespace quorvel::testserver
