/*
 * Runs a fixed chain of quests for each character: the giver's request starts it, kills and
 * pickups advance the count, and a completion puts the next step in the same slot. What a
 * character holds lives in one map under a mutex, while the chain itself is constant. Rewards are
 * only worked out here, by RewardOf; completing a quest reports its id to the caller and grants
 * nothing itself. Teleports through an NPC are answered here too, apart from the quest state.
 */
#include "testserver/GameQuests.h"

#include <algorithm>
#include <cstdlib>

#include "catalogs/CatalogData.h"
#include "platform/core/Text.h"
#include "testserver/GameInventory.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

using Objective = GameQuests::Objective;

// The chain the Warden gives: quest, objective count (0: none), what it counts (the monster slain or the item
// picked up), next step, and the scalar rewards announced and given on completion.
struct Step {
    // Also the key of the chain: a held quest stores only its id and counts, and everything else
    // is looked up by this.
    std::int32_t id;
    std::int32_t total;
    Objective objective;
    std::int32_t counted;
    std::int32_t next;
    std::int32_t gold;
    std::int32_t xp;
    std::int32_t jobXp;
    std::int32_t reputation;
};

constexpr std::int32_t MeadowSlime = 1;
// The reward kinds given for certain: fixed items, and the item of the character's class.
constexpr std::int32_t ItemsReward = 8;
constexpr std::int32_t ClassItemReward = 14;

// The first row is what the giver hands out, and each later one is reached through the next id of
// a row before it. A next of 0 matches no row and so ends the chain.
constexpr Step Chain[] = {
    {1100, 0, Objective::None, 0, 1101, 100, 50, 0, 0},
    {1101, 5, Objective::Kill, MeadowSlime, 1102, 250, 400, 100, 5},
    {1102, 3, Objective::Collect, GameInventory::Tusk, 1103, 0, 600, 150, 10},
    {1103, 0, Objective::None, 0, 0, 1000, 1500, 300, 20},
};

// Null for an id outside the chain, which callers use both to detect its end and to skip foreign
// quests.
const Step* StepOf(std::int32_t id) {
    const auto found = std::find_if(std::begin(Chain), std::end(Chain), [id](const Step& s) { return s.id == id; });
    return found == std::end(Chain) ? nullptr : found;
}

// With two of five kills made, quest 1101 reads "1101.0.0.2.5" after its slot.
std::string Entry(std::int32_t slot, const GameQuests::Quest& quest) {
    return Text::Format("{0}.{1}.0.0.{2}.{3}", slot, quest.id, quest.current, quest.total);
}

// Lists the whole chain whatever the character holds, so the amounts of later steps are known
// before they begin.
std::string Rewards() {
    std::string line = "qstqty";
    for (const Step& step : Chain) {
        line += Text::Format(" {0}.{1}.{2}.{3}.{4}", step.id, step.gold, step.xp, step.jobXp, step.reputation);
    }
    return line;
}

}  // namespace

// The id in completed is written only when a quest is completed; otherwise the caller's value
// stays untouched, so it should start out empty.
std::vector<std::string> GameQuests::Answer(GameWorld& world, std::int32_t playerId, const std::string& packet,
                                            std::optional<std::int32_t>* completed) {
    const std::vector<std::string> fields = Text::SplitFields(packet);
    const std::string& header = fields[0];
    if (header == "n_run" && fields.size() == 5 && fields[1] == std::to_string(TeleportService) && fields[3] == "2") {
        const auto map = Text::TryParseInt(fields[2]);
        const auto npc = world.Find(2, Text::ParseInt(fields[4]));
        const auto player = world.Find(1, playerId);
        // The character must share the NPC's map and stand within TeleportReach cells on both
        // axes, diagonals counting as one step.
        if (!map || !npc || !player || npc->mapId != player->mapId ||
            std::max(std::abs(npc->x - player->x), std::abs(npc->y - player->y)) > TeleportReach) {
            return {};
        }
        // Returns before the mutex is taken, since a teleport touches no quest state.
        return world.Teleport(playerId, *map);
    }

    const std::lock_guard lock(mutex_);
    auto& slots = quests_[playerId];
    if (header == "npc_req" && fields.size() == 3 && fields[1] == "2" && fields[2] == std::to_string(QuestGiver)) {
        // Any held quest blocks a new start. Once the chain is finished or abandoned the slots are
        // empty, and the same request begins again at 1100.
        if (!slots.empty()) return {};
        slots[QuestSlot] = {Chain[0].id, 0, Chain[0].total};
        return {"qstlist " + Entry(QuestSlot, slots[QuestSlot]), Rewards()};
    }
    if (header == "qt" && fields.size() == 3 && fields[1] == "1") {
        const std::int32_t id = Text::ParseInt(fields[2]);
        const auto held = std::find_if(slots.begin(), slots.end(), [id](const auto& s) { return s.second.id == id; });
        if (held == slots.end()) return {"qop complete failed quest_not_active"};
        Quest& quest = held->second;
        // A step without objectives has a total of 0 and can be completed at once.
        if (quest.total > 0 && quest.current < quest.total) return {"qop complete failed objectives_incomplete"};
        // Must be read before the quest is overwritten with the next step below.
        if (completed) *completed = quest.id;
        // The inner lookup relies on held ids coming from the chain; only the outer one may give
        // null.
        const Step* next = StepOf(StepOf(quest.id)->next);
        // Copied because erasing the entry invalidates the iterator, and the packet still needs
        // the slot.
        const std::int32_t slot = held->first;
        if (!next) {
            slots.erase(held);
            return {"qop complete completed x", Text::Format("qsti {0}.0.0.0.0.0", slot)};
        }
        // The count starts over: completing 1101 at 5 of 5 leaves 1102 at 0 of 3 in that slot.
        quest = {next->id, 0, next->total};
        return {"qop complete completed x", "qsti " + Entry(slot, quest)};
    }
    if (header == "qt_abt" && fields.size() == 2) {
        const std::int32_t slot = Text::ParseInt(fields[1]);
        if (!slots.erase(slot)) return {"qop abandon failed quest_not_active"};
        return {"qop abandon completed x", Text::Format("qsti {0}.0.0.0.0.0", slot)};
    }
    return {};
}

std::vector<std::string> GameQuests::Enter(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    std::string list = "qstlist";
    for (const auto& [slot, quest] : quests_[playerId]) list += " " + Entry(slot, quest);
    return {list, Rewards()};
}

// Joins two independent sources: gold and experience from the chain, items from the catalog. A
// quest found in only one of them still yields that part, and one found in neither yields an empty
// reward.
GameQuests::Reward GameQuests::RewardOf(std::int32_t questId, std::int32_t classId) {
    Reward reward;
    if (const Step* step = StepOf(questId)) {
        reward.gold = step->gold;
        reward.xp = step->xp;
        reward.jobXp = step->jobXp;
    }
    const auto quest = std::ranges::find(catalogs::Quests(), questId, &catalogs::QuestData::id);
    if (quest == catalogs::Quests().end()) return reward;
    for (const std::int32_t id : quest->rewardIds) {
        const auto found = std::ranges::find(catalogs::QuestRewards(), id, &catalogs::RewardData::id);
        if (found == catalogs::QuestRewards().end()) continue;
        const std::vector<std::int32_t>& data = found->data;
        if (found->type == ItemsReward) {
            // At most the first four entries are read as item numbers, one piece each; entries of
            // 0 or below are skipped.
            for (std::size_t i = 0; i < std::min<std::size_t>(data.size(), 4); ++i) {
                if (data[i] > 0) reward.items.emplace_back(data[i], 1);
            }
        } else if (found->type == ClassItemReward && data.size() >= 5) {
            // The first four entries are items by class and the fifth is the amount, raised to at
            // least 1. Class 2 takes entry 1, while class 0 or anything above 3 takes entry 3.
            const std::size_t index = classId >= 1 && classId <= 3 ? static_cast<std::size_t>(classId - 1) : 3;
            if (data[index] > 0) reward.items.emplace_back(data[index], std::max(1, data[4]));
        }
    }
    return reward;
}

std::vector<std::string> GameQuests::CountKill(std::int32_t playerId, std::int32_t monsterVnum) {
    return Count(playerId, Objective::Kill, monsterVnum, 1);
}

std::vector<std::string> GameQuests::CountPickup(std::int32_t playerId, std::int32_t vnum, std::int32_t amount) {
    return Count(playerId, Objective::Collect, vnum, amount);
}

std::vector<std::string> GameQuests::Count(std::int32_t playerId, Objective objective, std::int32_t counted,
                                           std::int32_t amount) {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> changes;
    for (auto& [slot, quest] : quests_[playerId]) {
        const Step* step = StepOf(quest.id);
        // A full quest is passed over, so further kills send no packet; this also excludes steps
        // whose total is 0.
        if (!step || step->objective != objective || step->counted != counted || quest.current >= quest.total) {
            continue;
        }
        // Surplus is dropped: picking up 4 with 2 of 3 counted ends at 3.
        quest.current = std::min(quest.total, quest.current + amount);
        changes.push_back("qsti " + Entry(slot, quest));
    }
    return changes;
}

std::vector<std::string> GameQuests::SetProgress(std::int32_t playerId, std::int32_t current) {
    const std::lock_guard lock(mutex_);
    auto& slots = quests_[playerId];
    const auto held = slots.find(QuestSlot);
    if (held == slots.end()) return {};
    // Clamped to the quest's own total, so a step without objectives stays at 0.
    held->second.current = std::clamp(current, 0, held->second.total);
    return {"qsti " + Entry(QuestSlot, held->second)};
}

// Hands out a copy, which the caller can read without the lock, and creates no entry for an
// unknown character.
std::map<std::int32_t, GameQuests::Quest> GameQuests::Of(std::int32_t playerId) const {
    const std::lock_guard lock(mutex_);
    const auto found = quests_.find(playerId);
    return found == quests_.end() ? std::map<std::int32_t, Quest>{} : found->second;
}

}  // namespace quorvel::testserver
