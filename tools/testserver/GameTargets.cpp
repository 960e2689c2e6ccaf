/*
 * Answers a client's "ncif" selection with one "st" line. Characters are read from the world's
 * GameStatus; for the other types the level comes from the monster catalog and the percentages and
 * buffs from vitals_. Answer takes no lock itself, since Of locks mutex_ for its own lookup.
 */
#include "testserver/GameTargets.h"

#include <algorithm>

#include "catalogs/CatalogData.h"
#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {

std::vector<std::string> GameTargets::Answer(const GameWorld& world, const std::string& packet) {
    const auto fields = Text::SplitFields(packet);
    if (fields.size() != 3 || fields[0] != "ncif") return {};
    const auto type = Text::TryParseInt(fields[1]);
    const auto id = Text::TryParseInt(fields[2]);
    if (!type || !id || *type < 1 || *type > 3) return {};
    const auto actor = world.Find(*type, *id);
    if (!actor) return {};
    if (*type == 1) {
        // A character in the world: what its own status says.
        const GameStatus::State state = world.Status().Of(*id).value_or(GameStatus::State{});
        // Status holds points while "st" carries percent: 820 of 1000 gives 82. Flooring the
        // maximum at 1 avoids a division by zero.
        const auto percent = [](std::int32_t value, std::int32_t most) {
            return std::clamp(value, 0, std::max(1, most)) * 100 / std::max(1, most);
        };
        return {Text::Format("st 1 {0} {1} {2} {3} 0 0", *id, state.level, percent(state.hp, state.hpMax),
                             percent(state.mp, state.mpMax))};
    }
    std::int32_t level = 0;
    // Matched by the actor's appearance; an actor without a catalog entry is reported with level
    // 0.
    for (const catalogs::MonsterData& monster : catalogs::Monsters()) {
        if (monster.vnum == actor->appearance) level = monster.level;
    }
    const Vitals vitals = Of(*type, *id);
    std::string status = Text::Format("st {0} {1} {2} {3} {4} 0 0", *type, *id, level, vitals.hp, vitals.mp);
    for (const std::int32_t card : vitals.buffs) status += Text::Format(" {0}", card);
    return {status};
}

void GameTargets::SetVitals(std::int32_t type, std::int32_t id, Vitals vitals) {
    const std::lock_guard lock(mutex_);
    vitals_[{type, id}] = std::move(vitals);
}

GameTargets::Vitals GameTargets::Of(std::int32_t type, std::int32_t id) const {
    const std::lock_guard lock(mutex_);
    // A target nobody has set yet reads as 100 and 100 without buffs, and no entry is made for it.
    const auto found = vitals_.find({type, id});
    return found == vitals_.end() ? Vitals{} : found->second;
}

}  // namespace quorvel::testserver
