/*
 * Keeps each character's vitals, experience, form and rest state by player id, and turns changes
 * to them into packets. Enter fills the record that Answer and WearWings look up, and these three
 * return their packets at once. SetVitals, Hurt, Recover and Gain queue lines in changes_ instead,
 * until TakeChanges hands them over. One mutex covers the three maps; the public methods that use
 * them lock it themselves, so they must not call one another.
 */
#include "testserver/GameStatus.h"

#include <algorithm>
#include <utility>

#include "platform/core/Text.h"
#include "testserver/GameInventory.h"

namespace quorvel::testserver {

// Class ids outside 0 to 3 are clamped, so forms run from 1 to 4: class 2 gives 3 and class 9
// gives 4. The result is never 0, which in `morph` means no form.
std::int32_t GameStatus::SpecialistForm(std::int32_t classId) {
    return 1 + std::clamp(classId, 0, 3);
}

std::string GameStatus::StatPacket(const State& state) {
    return Text::Format("stat {0} {1} {2} {3} 0 0", state.hp, state.hpMax, state.mp, state.mpMax);
}

std::string GameStatus::RecoveryPacket(std::int32_t playerId, std::int32_t hp) {
    return Text::Format("rc 1 {0} {1}", playerId, hp);
}

std::string GameStatus::LevelPacket(const State& state) {
    return Text::Format("lev {0} {1} {2} {3} {4} {5} 0 0", state.level, state.xp, state.jobLevel, state.jobXp,
                        state.xpMax, state.jobXpMax);
}

GameStatus::Restores GameStatus::RestoredBy(std::int32_t vnum) {
    switch (vnum) {
        case GameInventory::HealingPotion:
            return {300, 0};
        case GameInventory::ManaPotion:
            return {0, 200};
        case GameInventory::Bread:
            return {100, 0};
        default:
            return {};
    }
}

// Linear in the level: level 1 asks for 300, level 4 for 1200. The floor of 1 keeps the threshold
// positive for a level of 0 or below.
std::int32_t GameStatus::LevelExperience(std::int32_t level) {
    return 300 * std::max(1, level);
}

std::int32_t GameStatus::KillExperience(std::int32_t monsterLevel) {
    return 20 * std::max(1, monsterLevel);
}

std::int32_t GameStatus::KillJobExperience(std::int32_t monsterLevel) {
    return 10 * std::max(1, monsterLevel);
}

std::vector<std::string> GameStatus::Enter(const LobbyCharacterRecord& character, std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    // try_emplace leaves an existing record alone, so a later entry keeps vitals, experience and
    // form.
    auto [at, first] = states_.try_emplace(playerId);
    State& state = at->second;
    if (first) {
        state.level = character.level;
        state.xpMax = LevelExperience(state.level);
    }
    // A delay or a rest does not outlast a new entry, while a form that was put on stays.
    state.transformPending = false;
    state.resting = false;
    classes_[playerId] = character.classId;
    // Lines still queued are dropped, because the two packets returned here already carry the
    // current state.
    changes_.erase(playerId);
    return {LevelPacket(state), StatPacket(state)};
}

std::vector<std::string> GameStatus::Answer(std::int32_t playerId, const std::string& packet) {
    const std::lock_guard lock(mutex_);
    const auto found = states_.find(playerId);
    if (found == states_.end()) return {};
    State& state = found->second;
    if (packet == "sl 0") {
        // Tested before the form, so a second "sl 0" during the delay cannot start another one.
        if (state.transformPending) return {"msgi 0 SP_REWEAR_WAIT 0"};
        if (state.morph != 0) {
            state.morph = 0;
            return {Text::Format("c_mode 1 {0} 0 0", playerId), Text::Format("spcd {0}", CooldownMilliseconds)};
        }
        state.transformPending = true;
        return {"delay 5000 3 #sl^1"};
    }
    // Counts only while the flag from "sl 0" is set; clearing it leaves a repeated confirmation
    // unanswered.
    if (packet == "#sl^1" && state.transformPending) {
        state.transformPending = false;
        state.morph = SpecialistForm(classes_[playerId]);
        return {Text::Format("c_mode 1 {0} {1} {2}", playerId, state.morph, state.wingUpgrade)};
    }
    if (packet == Text::Format("rest 1 1 {0}", playerId)) {
        state.resting = !state.resting;
        return {Text::Format("rest 1 {0} {1}", playerId, state.resting ? "1" : "0")};
    }
    return {};
}

std::optional<std::string> GameStatus::WearWings(std::int32_t playerId, std::int32_t upgrade) {
    const std::lock_guard lock(mutex_);
    const auto found = states_.find(playerId);
    if (found == states_.end()) return std::nullopt;
    State& state = found->second;
    state.wingUpgrade = upgrade;
    // The form goes on without the delay here, so a late "#sl^1" from an earlier "sl 0" must find
    // nothing pending.
    state.transformPending = false;
    state.morph = SpecialistForm(classes_[playerId]);
    return Text::Format("c_mode 1 {0} {1} {2}", playerId, state.morph, state.wingUpgrade);
}

void GameStatus::SetVitals(std::int32_t playerId, std::int32_t hp, std::int32_t mp) {
    const std::lock_guard lock(mutex_);
    State& state = states_[playerId];
    state.hp = std::clamp(hp, 0, state.hpMax);
    state.mp = std::clamp(mp, 0, state.mpMax);
    changes_[playerId].push_back(StatPacket(state));
}

GameStatus::State GameStatus::Hurt(std::int32_t playerId, std::int32_t amount) {
    const std::lock_guard lock(mutex_);
    State& state = states_[playerId];
    // A negative amount counts as 0 and cannot heal. With 820 hit points, a hit of 900 leaves 1.
    state.hp = std::max(1, state.hp - std::max(0, amount));
    changes_[playerId].push_back(StatPacket(state));
    return state;
}

GameStatus::State GameStatus::Recover(std::int32_t playerId, std::int32_t hp, std::int32_t mp) {
    const std::lock_guard lock(mutex_);
    State& state = states_[playerId];
    state.hp = std::clamp(state.hp + std::max(0, hp), 0, state.hpMax);
    state.mp = std::clamp(state.mp + std::max(0, mp), 0, state.mpMax);
    changes_[playerId].push_back(StatPacket(state));
    return state;
}

std::int32_t GameStatus::Gain(std::int32_t playerId, std::int32_t xp, std::int32_t jobXp) {
    const std::lock_guard lock(mutex_);
    State& state = states_[playerId];
    state.xp += std::max(0, xp);
    state.jobXp += std::max(0, jobXp);
    bool rose = false;
    // One gain can raise several levels, and the remainder carries over. At level 1 with 120 of
    // 300, a gain of 900 makes 1020: less 300 leaves 720 at level 2, less 600 leaves 120 at level
    // 3, which asks for 900.
    for (; state.xp >= state.xpMax; state.xpMax = LevelExperience(++state.level)) {
        state.xp -= state.xpMax;
        rose = true;
    }
    for (; state.jobXp >= state.jobXpMax; state.jobXpMax = LevelExperience(++state.jobLevel)) {
        state.jobXp -= state.jobXpMax;
    }
    auto& changes = changes_[playerId];
    changes.push_back(LevelPacket(state));
    if (rose) {
        state.hp = state.hpMax;
        state.mp = state.mpMax;
        changes.push_back(StatPacket(state));
    }
    return state.level;
}

std::vector<std::string> GameStatus::TakeChanges(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    const auto found = changes_.find(playerId);
    if (found == changes_.end()) return {};
    // Leaves an empty queue behind, so each line is handed out once.
    return std::exchange(found->second, {});
}

std::optional<GameStatus::State> GameStatus::Of(std::int32_t playerId) const {
    const std::lock_guard lock(mutex_);
    const auto found = states_.find(playerId);
    if (found == states_.end()) return std::nullopt;
    return found->second;
}

}  // namespace quorvel::testserver
