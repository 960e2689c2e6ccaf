#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorvel::testserver {

class GameWorld;

// The characters' companions, for the stand-in's channel endpoint: every character brings a pebble pup (creature
// 901 of the built-in catalog) that its client drives, as a server hands control of a companion to its owner.
//
// On world entry, after the world's packets: the pup beside the character ("in 2 901 {id} ..." with the character
// as owner), the grant "ctl 2 {id} 3", its condition "cond 2 {id} 0 0 {speed}", the roster "pet_list" and its sheet
// "sc_p"; on every later map of the character, the pup beside it again. It then answers
//   "ptctl {map} {count} {id} {x} {y} ..." -> each step of the character's own pup onto an open cell next to where
//                                            it stands is taken (nothing is answered: the client moved it already);
//   "suctl {map} {count} {id} 3 {monster} ..." -> the pup's hit on a monster of its map within its reach: "su 2 {id}
//                                            3 {monster} ..." with a cooldown of one second;
//   "req_info 6 {creature} {id}"            -> a pup's details ("e_info 10 ..."), from the sheet its "sc_p" tells;
// anything else nothing.
// Safe to call from the server's connection threads.
class GameCompanions {
public:
    static constexpr std::int32_t Pup = 901;
    static constexpr std::int32_t Speed = 8;
    static constexpr std::int32_t Damage = 6;

    struct Companion {
        std::int32_t id = 0;
        std::int32_t mapId = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t steps = 0;    // steps taken
        std::int32_t attacks = 0;  // hits answered
    };

    static std::int32_t CompanionId(std::int32_t playerId) { return 700000 + playerId; }

    std::vector<std::string> Enter(const GameWorld& world, std::int32_t playerId);
    // After the character has moved to another map: its pup beside it there ("in 2", "ctl", "cond" as on entry),
    // or nothing while they share a map.
    std::vector<std::string> Follow(const GameWorld& world, std::int32_t playerId);
    std::vector<std::string> Answer(const GameWorld& world, std::int32_t playerId, const std::string& packet);

    // What tests look at.
    Companion Of(std::int32_t playerId) const;

private:
    // The pup put beside the character on the character's map, and the lines that show it there.
    std::vector<std::string> Place(const GameWorld& world, std::int32_t playerId);
    // The details of the pup of that id, when there is one.
    std::optional<std::string> Details(std::int32_t id) const;

    mutable std::mutex mutex_;
    std::map<std::int32_t, Companion> companions_;  // by owner
};

}  // namespace quorvel::testserver
