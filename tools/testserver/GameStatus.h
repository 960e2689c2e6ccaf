#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testserver/LobbyCharacterRecord.h"

// The game server's copy of every character's own state (vitals, experience, specialist form, rest), for the
// stand-in's channel endpoint. Safe to call from the server's connection threads.
namespace quorvel::testserver {

// On world entry the server sends "lev" and "stat" with what it keeps. It then answers:
//   "sl 0" without a specialist form -> "delay 5000 3 #sl^1", and the confirmation "#sl^1" that follows it
//                                       -> "c_mode 1 {player} {form} {wings}" (the form follows the class,
//                                          the wings' upgrade is 0 until a test gives one);
//   "sl 0" in a specialist form       -> "c_mode 1 {player} 0 0" and the cooldown "spcd {Cooldown}";
//   "sl 0" while a delay is pending   -> "msgi 0 SP_REWEAR_WAIT 0";
//   "rest 1 1 {player}"               -> the other rest state, "rest 1 {player} {0|1}";
// anything else is not answered. The world's rules change the state too: hits and heals move the hit points,
// what the character eats or drinks restores them, and slain monsters give experience until the level rises
// (which fills the vitals again). Every change goes out with the next reply to the character's connection:
// "stat" for the vitals, "lev" for the experience. Health given back comes with a recovery number, "rc".
class GameStatus {
public:
    struct State {
        std::int32_t hp = 820, hpMax = 1000;
        std::int32_t mp = 360, mpMax = 500;
        std::int32_t level = 1;
        std::int32_t xp = 120, xpMax = 300;
        std::int32_t jobLevel = 1;
        std::int32_t jobXp = 45, jobXpMax = 300;
        std::int32_t morph = 0;
        std::int32_t wingUpgrade = 0;  // of the specialist card: the form wears wings by it
        bool transformPending = false;
        bool resting = false;
    };
    static constexpr std::int32_t CooldownMilliseconds = 10000;
    // What an item of the bags restores when used, by item number (none for the others).
    struct Restores {
        std::int32_t hp = 0;
        std::int32_t mp = 0;
    };
    static Restores RestoredBy(std::int32_t vnum);
    // The recovery number of `hp` given back to a character, which rises over it for everyone who sees it.
    static std::string RecoveryPacket(std::int32_t playerId, std::int32_t hp);
    // The experience a level asks for before the next one (the same for job levels).
    static std::int32_t LevelExperience(std::int32_t level);
    // The experience and job experience a slain monster of that level gives.
    static std::int32_t KillExperience(std::int32_t monsterLevel);
    static std::int32_t KillJobExperience(std::int32_t monsterLevel);

    // The form a class puts on.
    static std::int32_t SpecialistForm(std::int32_t classId);

    // The packets of a character's own state, sent after its world entry (its lobby level the first time).
    std::vector<std::string> Enter(const LobbyCharacterRecord& character, std::int32_t playerId);
    std::vector<std::string> Answer(std::int32_t playerId, const std::string& packet);

    // What tests change and look at: new vitals ("stat" queued for the character's connection).
    void SetVitals(std::int32_t playerId, std::int32_t hp, std::int32_t mp);
    // A hit of `amount` on the character: its hit points fall, never below 1 (the stand-in lets nobody die).
    // The state after it.
    State Hurt(std::int32_t playerId, std::int32_t amount);
    // Hit points and mana come back, within their maximum. The state after it.
    State Recover(std::int32_t playerId, std::int32_t hp, std::int32_t mp);
    // Experience and job experience from a victory; each full level's worth raises the level, which fills the
    // vitals. The level after it.
    std::int32_t Gain(std::int32_t playerId, std::int32_t xp, std::int32_t jobXp);
    // The specialist card's upgrade becomes `upgrade` and the character puts its form on: the "c_mode" everyone on
    // its map hears; nothing for a character never entered.
    std::optional<std::string> WearWings(std::int32_t playerId, std::int32_t upgrade);
    // The packets queued for the character since the last call.
    std::vector<std::string> TakeChanges(std::int32_t playerId);
    std::optional<State> Of(std::int32_t playerId) const;

private:
    static std::string StatPacket(const State& state);
    static std::string LevelPacket(const State& state);

    mutable std::mutex mutex_;
    std::map<std::int32_t, State> states_;
    std::map<std::int32_t, std::int32_t> classes_;
    std::map<std::int32_t, std::vector<std::string>> changes_;
};

}  // namespace quorvel::testserver
