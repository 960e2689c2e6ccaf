#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The game server's timed buffs on the characters, for the stand-in's channel endpoint. Safe to call from the
// server's connection threads.
namespace quorvel::testserver {

// A buff is told as "bf 1 {player} 0.{card}.{tenths}" when it starts and "bf 1 {player} 0.{card}.0" once its
// time is up, with the reply to the character's next packet. The guard stance (cast slot 3, "u_s 3 1 {player}"
// on oneself) puts the guard card on its caster for GuardTenths; tests and the stand-in's input ("buff CARD
// SECONDS") put any card on.
class GameBuffs {
public:
    static constexpr std::int32_t GuardSlot = 3;
    static constexpr std::int32_t GuardCard = 4;
    static constexpr std::int32_t GuardTenths = 100;

    // The "bf" that starts the card on the character at `now` (seconds of the world's clock).
    std::string Apply(std::int32_t playerId, std::int32_t card, std::int32_t tenths, double now);
    // The buff a character's own packet starts: the guard after its stance.
    std::vector<std::string> Answer(std::int32_t playerId, const std::string& packet, double now);
    // The ends of the character's buffs whose time is up at `now`, which are forgotten.
    std::vector<std::string> TakeExpired(std::int32_t playerId, double now);

private:
    mutable std::mutex mutex_;
    std::map<std::int32_t, std::map<std::int32_t, double>> ends_;  // player id -> card -> end time
};

}  // namespace quorvel::testserver
