#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The game server's copy of every character's quicklist, for the stand-in's channel endpoint. Safe to call from
// the server's connection threads.
namespace quorvel::testserver {

// Three sets of 15 slots, each a token "0.{bag}.{slot}" (an item), "1.1.{cast slot}" (a skill), "1.3.{action}"
// (an action) or the empty token. A character entering the world for the first time gets the starting bar: in set
// 1 the blade, the bow, the fire burst, the guard and the mending light on slots 1 to 5, the healing potions of
// its main bag's first slot on "Q" and the wave on "W"; in set 2 the cheer and the dance; set 3 empty. On every
// world entry the server sends the whole bar, one "qslot {set} {15 tokens}" per set. It then answers:
//   "qset 0 {set} {slot} {bag} {slot in bag}"  -> binds an item;
//   "qset 1 {set} {slot} {1|3} {value}"         -> binds a skill (1) or an action (3);
//   "qset 2 {set} {slot} {from set} {from slot}" -> swaps two places;
//   "qset 3 {set} {slot}"                       -> empties a place;
// each with "qset {set} {slot} {token}" for every place it changed; anything else is not answered.
class GameQuicklist {
public:
    static constexpr int SetCount = 3;
    static constexpr int SlotsPerSet = 15;
    static constexpr const char* EmptyToken = "7.7.-1";
    using Bar = std::array<std::string, SetCount * SlotsPerSet>;

    // The "qslot" packets of the character's bar, sent after its world entry.
    std::vector<std::string> Enter(std::int32_t playerId);
    std::vector<std::string> Answer(std::int32_t playerId, const std::string& packet);
    // The token on a place of the character's bar; the empty token when it has none.
    std::string Token(std::int32_t playerId, std::int32_t set, std::int32_t slot) const;

private:
    static Bar StartingBar();
    // Under the lock.
    Bar& BarOf(std::int32_t playerId);

    mutable std::mutex mutex_;
    std::map<std::int32_t, Bar> bars_;
};

}  // namespace quorvel::testserver
