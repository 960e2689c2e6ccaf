// The fighting part of the stand-in's world: a character's attacks on monsters, the monsters striking back,
// their falls and their return.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "catalogs/CatalogData.h"
#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

constexpr std::int32_t MonsterSkill = 202;  // the tusk charge
constexpr std::int32_t HealingSkill = 7;    // the mending light
// Taken from a monster on top of a critical hit that it survives.
constexpr std::int32_t BleedAmount = 6;
constexpr std::int32_t RecoveryAmount = 30;
// A character below this many hit points recovers after the monster's strike.
constexpr std::int32_t RecoveryBelow = 40;
// Positions the client knows lag the server's by a step at most.
constexpr std::int32_t RangeSlack = 1;

// The hit modes that Strike picks and Hit writes after the amount.
constexpr std::int32_t HitNormal = 0;
constexpr std::int32_t HitMiss = 1;
constexpr std::int32_t HitCritical = 3;

// Whole percent, rounded down: 1 of 200 hit points gives 0 although the target still stands, which
// is why Hit sends standing as a field of its own. The two max calls keep a felled target at 0 and
// avoid dividing by zero.
std::int32_t Percent(const WorldActor& actor) {
    return std::max(0, actor.hp) * 100 / std::max(1, actor.hpMax);
}

// The larger of the two axis distances, so a diagonal step counts as one: from 0,0 to 3,1 is 3.
std::int32_t Distance(const WorldActor& a, const WorldActor& b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

std::string Cast(const WorldActor& attacker, const WorldActor& target, std::int32_t skill) {
    return Text::Format("ct {0} {1} {2} {3} 0 0 {4}", attacker.type, attacker.id, target.type, target.id, skill);
}

// su attacker target skill cooldown pose effect x y standing hp% amount hit-mode 0 0
std::string Hit(const WorldActor& attacker, const WorldActor& target, std::int32_t skill, std::int32_t cooldown,
                std::int32_t amount, std::int32_t mode) {
    // Standing and percentage are read from the target as it is now, so callers change its hit
    // points before they build this line.
    return Text::Format("su {0} {1} {2} {3} {4} {5} 0 0 {6} {7} {8} {9} {10} {11} 0 0", attacker.type, attacker.id,
                        target.type, target.id, skill, cooldown, target.x, target.y, target.hp > 0 ? 1 : 0,
                        Percent(target), amount, mode);
}

// The character's attack skill on a cast slot: 0 and 1 its basic attacks, 2 and up the catalog's slot.
const catalogs::SkillData* SlotSkill(std::int32_t slot) {
    // The first learned entry of kind 1 on the slot wins; a slot without one gives null, which
    // Attack answers with nothing.
    for (const catalogs::SkillData& skill : catalogs::Skills()) {
        if (skill.learned && skill.kind == 1 && skill.castSlot == slot) return &skill;
    }
    return nullptr;
}

// A character's hit points as its status keeps them, for the percentages of the hits.
void Feel(WorldActor& character, const GameStatus::State& state) {
    character.hp = state.hp;
    character.hpMax = state.hpMax;
}

}  // namespace

std::string GameWorld::SkillList() {
    std::string list = "ski";
    for (const catalogs::SkillData& skill : catalogs::Skills()) {
        if (skill.learned) list += " " + std::to_string(skill.vnum);
    }
    return list;
}

// Expects exactly "u_s {slot} {type} {id}". A malformed packet or a caster who is not present gets
// no answer, while a monster that is gone or too far away gets a cancel. The lock is held from the
// lookup of the caster until Strike returns, as Strike takes none itself.
std::vector<std::string> GameWorld::Attack(std::int32_t playerId, const std::string& packet) {
    const auto fields = Text::SplitFields(packet);
    if (fields.size() != 4 || fields[0] != "u_s") return {};
    const auto slot = Text::TryParseInt(fields[1]);
    const auto type = Text::TryParseInt(fields[2]);
    const auto id = Text::TryParseInt(fields[3]);
    const catalogs::SkillData* skill = slot ? SlotSkill(*slot) : nullptr;
    if (!skill || !type || !id) return {};
    const std::lock_guard lock(mutex_);
    const auto player = players_.find(playerId);
    if (player == players_.end() || !present_.contains(playerId)) return {};
    WorldActor& you = player->second;
    if (*type == 1) {
        // Guards and heals: the character's own skills on a character of its map, which hurt nobody.
        const auto other = players_.find(*id);
        // The target may be the caster itself, since it passes the same three checks.
        if (other == players_.end() || !present_.contains(*id) || other->second.mapId != you.mapId) return {};
        WorldActor& ally = other->second;
        std::vector<std::string> packets{Cast(you, ally, skill->vnum)};
        // The healing comes before Hit is built, so that line already carries the healed
        // percentage.
        if (skill->vnum == HealingSkill) Feel(ally, status_.Recover(ally.id, HealAmount, 0));
        packets.push_back(Hit(you, ally, skill->vnum, skill->cooldownTenths, 0, HitNormal));
        if (skill->vnum == HealingSkill) packets.push_back(GameStatus::RecoveryPacket(ally.id, HealAmount));
        return packets;
    }
    if (*type != 3) return {};
    const std::string cancel = Text::Format("cancel 0 3 {0}", *id);
    auto map = maps_.find(you.mapId);
    if (map == maps_.end()) return {cancel};
    const auto& residents = map->second.residents;
    const auto found = std::ranges::find_if(residents, [&](const WorldActor& a) { return a.type == 3 && a.id == *id; });
    // A skill of range 0 still reaches 2 cells: at least 1, plus the slack.
    if (found == residents.end() || Distance(you, *found) > std::max(1, skill->range) + RangeSlack) return {cancel};
    return Strike(you, map->second, *id, *skill);
}

// Strikes without a range check and with the first skill of the catalog, which must not be empty.
// On equal distances the earlier resident is kept.
std::vector<std::string> GameWorld::StrikeNearest(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    const auto player = players_.find(playerId);
    if (player == players_.end() || !present_.contains(playerId)) return {};
    auto map = maps_.find(player->second.mapId);
    if (map == maps_.end()) return {};
    const WorldActor* nearest = nullptr;
    for (const WorldActor& actor : map->second.residents) {
        if (actor.type != 3) continue;
        if (!nearest || Distance(actor, player->second) < Distance(*nearest, player->second)) nearest = &actor;
    }
    if (!nearest) return {};
    return Strike(player->second, map->second, nearest->id, catalogs::Skills().front());
}

// The caller holds mutex_ and has made sure that the monster is among the residents, since the
// lookup below is dereferenced at once.
std::vector<std::string> GameWorld::Strike(WorldActor& you, MapState& map, std::int32_t monsterId,
                                           const catalogs::SkillData& skill) {
    auto& residents = map.residents;
    const auto found =
        std::ranges::find_if(residents, [&](const WorldActor& a) { return a.type == 3 && a.id == monsterId; });
    WorldActor& monster = *found;

    // Every fifth attack misses, every fourth is critical; the others vary a little.
    const std::int32_t strike = strikes_[you.id]++;
    // The count starts at 0, so strike 4 is the first miss and strike 3 the first critical. A miss
    // is tested first and wins where both fit, as at strike 19.
    const std::int32_t mode = strike % 5 == 4 ? HitMiss : strike % 4 == 3 ? HitCritical : HitNormal;
    // Strikes 0, 1 and 2 deal 34, 43 and 52; strike 3 is critical and deals 34 doubled, 68.
    const std::int32_t amount = mode == HitMiss ? 0 : (34 + 9 * (strike % 3)) * (mode == HitCritical ? 2 : 1);
    monster.hp -= amount;
    std::vector<std::string> packets{Cast(you, monster, skill.vnum),
                                     Hit(you, monster, skill.vnum, skill.cooldownTenths, amount, mode)};
    if (monster.hp <= 0) {
        // The copy for TakeFelled is made before the hit points are refilled; the one in fallen is
        // made after, so the monster returns at full health.
        felled_[you.id].push_back(monster);
        monster.hp = monster.hpMax;
        map.fallen.emplace_back(monster, Now() + RespawnSeconds);
        for (auto& [listener, heard] : heard_) heard.erase({monster.type, monster.id});
        // The name monster refers into residents, so erasing comes after its last use. A felled
        // monster does not strike back.
        residents.erase(found);
        return packets;
    }
    if (mode == HitCritical) {
        // Bleeding leaves at least 1 hit point, so it cannot fell a monster past the branch above:
        // one with 4 left ends at 1.
        monster.hp = std::max(1, monster.hp - BleedAmount);
        packets.push_back(Text::Format("dm 3 {0} {1}", monster.id, BleedAmount));
    }
    // The monster misses every third strike back.
    const std::int32_t back = strike % 3 == 2 ? 0 : 11 + strike % 4;
    // A missed strike back takes nothing and only reads the status; the default State stands in
    // when the character has none. Strike 1 costs 12, strike 2 misses, strike 3 costs 14.
    Feel(you, back > 0 ? status_.Hurt(you.id, back) : status_.Of(you.id).value_or(GameStatus::State{}));
    packets.push_back(Cast(monster, you, MonsterSkill));
    packets.push_back(Hit(monster, you, MonsterSkill, 0, back, back == 0 ? HitMiss : HitNormal));
    if (you.hp < RecoveryBelow) {
        // The hit line is already built, so it shows the low percentage and the recovery follows
        // it.
        Feel(you, status_.Recover(you.id, RecoveryAmount, 0));
        packets.push_back(GameStatus::RecoveryPacket(you.id, RecoveryAmount));
    }
    return packets;
}

std::vector<WorldActor> GameWorld::TakeFelled(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    const auto found = felled_.find(playerId);
    if (found == felled_.end()) return {};
    // Leaves an empty list behind, so each fall is handed out once.
    return std::exchange(found->second, {});
}

// Takes no lock of its own. A monster whose time equals now already returns.
void GameWorld::Revive(MapState& state, double now) {
    auto& fallen = state.fallen;
    for (auto at = fallen.begin(); at != fallen.end();) {
        if (now < at->second) {
            ++at;
            continue;
        }
        WorldActor monster = at->first;
        // Wanderers come back at their home position; other monsters stand up where they fell.
        if (const auto wanderer = wanderers_.find(monster.id); wanderer != wanderers_.end()) {
            std::tie(monster.x, monster.y) = wanderer->second.home;
        }
        state.residents.push_back(monster);
        at = fallen.erase(at);
    }
}

}  // namespace quorvel::testserver
