#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::testserver {

class GameWorld;

// What the stand-in's game server tells a client about the NPCs and monsters it selects: level from the built-in
// target catalog (tools/catalogs), hit points and mana in percent (full until a test changes them) and the buff
// cards on them. It answers
//   "ncif {type} {id}" for an NPC (2) or monster (3) the world knows -> "st {type} {id} {level} {hp%} {mp%} 0 0"
//                                                                        followed by the buff cards;
//   "ncif 1 {id}" for a character in the world                       -> "st 1 {id} {level} {hp%} {mp%} 0 0" from
//                                                                        its own status (GameStatus);
// anything else is not answered here. Safe to call from the server's connection threads.
class GameTargets {
public:
    struct Vitals {
        std::int32_t hp = 100;
        std::int32_t mp = 100;
        std::vector<std::int32_t> buffs;
    };

    std::vector<std::string> Answer(const GameWorld& world, const std::string& packet);

    // What tests arrange and look at.
    void SetVitals(std::int32_t type, std::int32_t id, Vitals vitals);
    Vitals Of(std::int32_t type, std::int32_t id) const;

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::int32_t, std::int32_t>, Vitals> vitals_;
};

}  // namespace quorvel::testserver
