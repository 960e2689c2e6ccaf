// The fighting part of the stand-in's world: a character's attacks on monsters, the monsters striking back,
// their falls and their return.
#include <algorithm>
#include <cstdlib>

#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

constexpr std::int32_t PlayerSkill = 1;  // the blade of the sound table
constexpr std::int32_t MonsterSkill = 202;  // the tusk charge
constexpr std::int32_t PlayerCooldownTenths = 8;
constexpr std::int32_t BleedAmount = 6;
constexpr std::int32_t RecoveryAmount = 30;
// A character below this many hit points recovers after the monster's strike.
constexpr std::int32_t RecoveryBelow = 40;

constexpr std::int32_t HitNormal = 0;
constexpr std::int32_t HitMiss = 1;
constexpr std::int32_t HitCritical = 3;

std::int32_t Percent(const WorldActor& actor) {
    return std::max(0, actor.hp) * 100 / std::max(1, actor.hpMax);
}

std::string Cast(const WorldActor& attacker, const WorldActor& target, std::int32_t skill) {
    return Text::Format("ct {0} {1} {2} {3} 0 0 {4}", attacker.type, attacker.id, target.type, target.id, skill);
}

// su attacker target skill cooldown pose effect x y standing hp% amount hit-mode 0 0
std::string Hit(const WorldActor& attacker, const WorldActor& target, std::int32_t skill, std::int32_t cooldown,
                std::int32_t amount, std::int32_t mode) {
    return Text::Format("su {0} {1} {2} {3} {4} {5} 0 0 {6} {7} {8} {9} {10} {11} 0 0", attacker.type, attacker.id,
                        target.type, target.id, skill, cooldown, target.x, target.y, target.hp > 0 ? 1 : 0,
                        Percent(target), amount, mode);
}

}  // namespace

std::int32_t GameWorld::NearestMonster(std::int32_t playerId) const {
    const std::lock_guard lock(mutex_);
    const auto player = players_.find(playerId);
    if (player == players_.end()) return 0;
    const MapState* map = MapOf(player->second.mapId);
    if (!map) return 0;
    std::int32_t best = 0;
    std::int32_t bestDistance = 0;
    for (const WorldActor& actor : map->residents) {
        if (actor.type != 3) continue;
        const std::int32_t distance =
            std::max(std::abs(actor.x - player->second.x), std::abs(actor.y - player->second.y));
        if (best == 0 || distance < bestDistance) best = actor.id, bestDistance = distance;
    }
    return best;
}

std::vector<std::string> GameWorld::Attack(std::int32_t playerId, const std::string& packet) {
    const auto fields = Text::SplitFields(packet);
    if (fields.size() != 4 || fields[0] != "u_s" || fields[2] != "3") return {};
    const auto id = Text::TryParseInt(fields[3]);
    const std::lock_guard lock(mutex_);
    const auto player = players_.find(playerId);
    if (!id || player == players_.end() || !present_.contains(playerId)) return {};
    auto map = maps_.find(player->second.mapId);
    if (map == maps_.end()) return {};
    auto& residents = map->second.residents;
    const auto found = std::ranges::find_if(residents, [&](const WorldActor& a) { return a.type == 3 && a.id == *id; });
    if (found == residents.end()) return {};
    WorldActor& you = player->second;
    WorldActor& monster = *found;

    // Every fifth attack misses, every fourth is critical; the others vary a little.
    const std::int32_t strike = strikes_[playerId]++;
    const std::int32_t mode = strike % 5 == 4 ? HitMiss : strike % 4 == 3 ? HitCritical : HitNormal;
    const std::int32_t amount = mode == HitMiss ? 0 : (34 + 9 * (strike % 3)) * (mode == HitCritical ? 2 : 1);
    monster.hp -= amount;
    std::vector<std::string> packets{Cast(you, monster, PlayerSkill),
                                     Hit(you, monster, PlayerSkill, PlayerCooldownTenths, amount, mode)};
    if (monster.hp <= 0) {
        monster.hp = monster.hpMax;
        map->second.fallen.emplace_back(monster, WalkNow() + RespawnSeconds);
        for (auto& [listener, heard] : heard_) heard.erase({monster.type, monster.id});
        residents.erase(found);
        return packets;
    }
    if (mode == HitCritical) {
        monster.hp = std::max(1, monster.hp - BleedAmount);
        packets.push_back(Text::Format("dm 3 {0} {1}", monster.id, BleedAmount));
    }
    // The monster misses every third strike back.
    const std::int32_t back = strike % 3 == 2 ? 0 : 11 + strike % 4;
    you.hp = std::max(1, you.hp - back);
    packets.push_back(Cast(monster, you, MonsterSkill));
    packets.push_back(Hit(monster, you, MonsterSkill, 0, back, back == 0 ? HitMiss : HitNormal));
    if (you.hp < RecoveryBelow) {
        you.hp = std::min(you.hpMax, you.hp + RecoveryAmount);
        packets.push_back(Text::Format("rc 1 {0} {1}", you.id, RecoveryAmount));
    }
    return packets;
}

void GameWorld::Revive(MapState& state, double now) {
    auto& fallen = state.fallen;
    for (auto at = fallen.begin(); at != fallen.end();) {
        if (now < at->second) {
            ++at;
            continue;
        }
        WorldActor monster = at->first;
        if (const auto wanderer = wanderers_.find(monster.id); wanderer != wanderers_.end()) {
            std::tie(monster.x, monster.y) = wanderer->second.home;
        }
        state.residents.push_back(monster);
        at = fallen.erase(at);
    }
}

}  // namespace quorvel::testserver
