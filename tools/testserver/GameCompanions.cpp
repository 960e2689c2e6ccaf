#include "testserver/GameCompanions.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

constexpr std::int32_t CooldownTenths = 10;

// A pup's sheet, the one source of its "sc_p" and of its details.
struct Sheet {
    std::int32_t level = 3;
    std::int32_t loyalty = 80;
    std::int32_t xp = 120;
    std::int32_t nextXp = 400;
    std::int32_t hp = 60;
    std::int32_t mp = 40;
    // Unused, damage range, hit, critical chance and damage, defense upgrade, melee defense and dodge, ranged defense
    // and dodge, magic defense, unused, the fire, water, light and dark resistances.
    std::array<std::int32_t, 17> stats{
        0, GameCompanions::Damage, GameCompanions::Damage + 3, 12, 2, 120, 0, 9, 4, 7, 3, 5, 0, 0, 0, 0, 0};
};
constexpr Sheet PupSheet{};

}  // namespace

std::vector<std::string> GameCompanions::Enter(const GameWorld& world, std::int32_t playerId) {
    std::vector<std::string> lines = Place(world, playerId);
    if (lines.empty()) return lines;
    const std::int32_t id = CompanionId(playerId);
    const Sheet& sheet = PupSheet;
    std::string stats;
    for (const std::int32_t n : sheet.stats) stats += (stats.empty() ? "" : " ") + std::to_string(n);
    // The sheet: slot, creature, id, level, loyalty, experience, then the 17 numbers of its combat sheet, its
    // hit points and mana and the experience of its next level.
    lines.push_back(Text::Format("pet_list {0}.{1}.{2}.{3}.{4}.0.0.{5}.{6}", Pup, id, sheet.level, sheet.loyalty,
                                 sheet.xp, sheet.hp, sheet.mp));
    lines.push_back(Text::Format("sc_p 0 {0} {1} {2} {3} {4} 0 {5} {6} {6} {7} {7} 0 {8}", Pup, id, sheet.level,
                                 sheet.loyalty, sheet.xp, stats, sheet.hp, sheet.mp, sheet.nextXp));
    return lines;
}

std::vector<std::string> GameCompanions::Follow(const GameWorld& world, std::int32_t playerId) {
    const auto player = world.Find(1, playerId);
    {
        const std::lock_guard lock(mutex_);
        const auto found = companions_.find(playerId);
        if (!player || found == companions_.end() || found->second.mapId == player->mapId) return {};
    }
    return Place(world, playerId);
}

std::vector<std::string> GameCompanions::Place(const GameWorld& world, std::int32_t playerId) {
    const auto player = world.Find(1, playerId);
    if (!player) return {};
    const auto [x, y] = world.NearestOpen(player->mapId, player->x - 1, player->y);
    const Companion pup{CompanionId(playerId), player->mapId, x, y};
    {
        const std::lock_guard lock(mutex_);
        companions_[playerId] = pup;
    }
    return {
        Text::Format("in 2 {0} {1} {2} {3} 2 100 100 0 0 1 {4} 1 0 -1 Pebble^Pup 0 -1 0 0 0 0 0 0", Pup, pup.id, x, y,
                     playerId),
        Text::Format("ctl 2 {0} 3", pup.id),
        Text::Format("cond 2 {0} 0 0 {1}", pup.id, Speed),
    };
}

std::optional<std::string> GameCompanions::Details(std::int32_t id) const {
    {
        const std::lock_guard lock(mutex_);
        if (std::ranges::none_of(companions_, [id](const auto& entry) { return entry.second.id == id; })) {
            return std::nullopt;
        }
    }
    const Sheet& sheet = PupSheet;
    const auto& n = sheet.stats;
    // Level, no element, melee, no element rate, no attack upgrade, the damage range, hit and the critical two,
    // the defense upgrade, the five defenses and dodges, the four resistances, the maximum hit points and mana.
    return Text::Format(
        "e_info 10 {0} {1} 0 0 0 0 {2} {3} {4} {5} {6} {7} {8} {9} {10} {11} {12} {13} {14} {15} {16} {17} {18} -1 0",
        Pup, sheet.level, n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11], n[13], n[14], n[15],
        n[16], sheet.hp, sheet.mp);
}

std::vector<std::string> GameCompanions::Answer(const GameWorld& world, std::int32_t playerId,
                                                const std::string& packet) {
    const auto fields = Text::SplitFields(packet);
    if (fields.size() == 4 && fields[0] == "req_info" && fields[1] == "6" && Text::TryParseInt(fields[2]) == Pup) {
        const auto id = Text::TryParseInt(fields[3]);
        const auto details = id ? Details(*id) : std::nullopt;
        return details ? std::vector<std::string>{*details} : std::vector<std::string>{};
    }
    if (fields.size() < 3 || (fields[0] != "ptctl" && fields[0] != "suctl")) return {};
    const auto count = Text::TryParseInt(fields[2]);
    constexpr std::size_t each = 3;  // a step (id, x, y) or an attack (id, 3, monster)
    if (!count || *count < 1 || fields.size() != 3 + each * static_cast<std::size_t>(*count)) return {};
    const std::lock_guard lock(mutex_);
    const auto found = companions_.find(playerId);
    if (found == companions_.end() || Text::TryParseInt(fields[1]) != found->second.mapId) return {};
    Companion& pup = found->second;
    std::vector<std::string> answers;
    for (std::size_t at = 3; at < fields.size(); at += each) {
        if (Text::TryParseInt(fields[at]) != pup.id) continue;
        const auto a = Text::TryParseInt(fields[at + 1]);
        const auto b = Text::TryParseInt(fields[at + 2]);
        if (!a || !b) continue;
        if (fields[0] == "ptctl") {
            if (std::abs(*a - pup.x) > 1 || std::abs(*b - pup.y) > 1 || !world.Walkable(pup.mapId, *a, *b)) continue;
            pup.x = *a;
            pup.y = *b;
            ++pup.steps;
            continue;
        }
        // "{id} 3 {monster}": a monster of the pup's map within two cells.
        const auto monster = *a == 3 ? world.Find(3, *b) : std::nullopt;
        if (!monster || monster->mapId != pup.mapId ||
            std::max(std::abs(monster->x - pup.x), std::abs(monster->y - pup.y)) > 2) {
            continue;
        }
        ++pup.attacks;
        answers.push_back(Text::Format("su 2 {0} 3 {1} 0 {2} 0 0 {3} {4} 1 100 {5} 0 0 0", pup.id, monster->id,
                                       CooldownTenths, monster->x, monster->y, Damage));
    }
    return answers;
}

GameCompanions::Companion GameCompanions::Of(std::int32_t playerId) const {
    const std::lock_guard lock(mutex_);
    const auto found = companions_.find(playerId);
    return found == companions_.end() ? Companion{} : found->second;
}

}  // namespace quorvel::testserver
