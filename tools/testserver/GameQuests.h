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

// What the stand-in's NPCs do when talked to, and the quests they give. The Warden (NPC 101, map 1) gives the
// quest chain 1100 → 1101 → 1102 → 1103 in slot 1 with its rewards; a step without an objective count completes
// at once, one with a count when its progress is full. Any NPC on the character's map within 3 cells teleports it
// (service 16, argument = the map) to that map's spawn cell. It answers
//   "npc_req 2 101"          -> "qstlist" and "qstqty" with the first step the first time, nothing later;
//   "qt 1 {quest}"           -> "qop complete completed x" and "qsti" with the next step (or the slot emptied), or
//                               "qop complete failed objectives_incomplete" / "quest_not_active"; the completed
//                               quest goes to `completed`, for its caller to give its reward (RewardOf);
//   "qt_abt {slot}"          -> "qop abandon completed x" and "qsti {slot}.0.0.0.0.0", or "quest_not_active";
//   "n_run 16 {map} 2 {npc}" -> the map entry of the destination (GameWorld::Teleport);
// anything else is not answered here. A kill objective counts the monsters of its kind the character slays, a
// collecting one the items of its kind it picks up; the quests are kept, and told again on every world entry.
// Safe to call from the server's connection threads.
class GameQuests {
public:
    static constexpr std::int32_t QuestGiver = 101;
    static constexpr std::int32_t QuestSlot = 1;
    static constexpr std::int32_t TeleportService = 16;
    static constexpr std::int32_t TeleportReach = 3;

    // What a step's count counts: nothing, monsters slain or items picked up.
    enum class Objective { None, Kill, Collect };

    struct Quest {
        std::int32_t id = 0;
        std::int32_t current = 0;
        std::int32_t total = 0;
    };

    // What completing a step brings: the gold, experience and job experience it announces, and the items its
    // catalog rewards give for certain (fixed items, and the item of the character's class) with their amounts.
    struct Reward {
        std::int32_t gold = 0;
        std::int32_t xp = 0;
        std::int32_t jobXp = 0;
        std::vector<std::pair<std::int32_t, std::int32_t>> items;
    };

    std::vector<std::string> Answer(GameWorld& world, std::int32_t playerId, const std::string& packet,
                                    std::optional<std::int32_t>* completed = nullptr);
    static Reward RewardOf(std::int32_t questId, std::int32_t classId);
    // The packets of the character's quests, sent after its world entry: "qstlist" (empty without a quest) and
    // the rewards "qstqty".
    std::vector<std::string> Enter(std::int32_t playerId);
    // The character slew a monster of that number, or picked up `amount` of an item: the "qsti" of every quest
    // whose objective counts it.
    std::vector<std::string> CountKill(std::int32_t playerId, std::int32_t monsterVnum);
    std::vector<std::string> CountPickup(std::int32_t playerId, std::int32_t vnum, std::int32_t amount);

    // What tests arrange and look at: the character's progress on its quest, and the "qsti" telling it.
    std::vector<std::string> SetProgress(std::int32_t playerId, std::int32_t current);
    std::map<std::int32_t, Quest> Of(std::int32_t playerId) const;

private:
    std::vector<std::string> Count(std::int32_t playerId, Objective objective, std::int32_t counted,
                                   std::int32_t amount);

    mutable std::mutex mutex_;
    std::map<std::int32_t, std::map<std::int32_t, Quest>> quests_;  // player id -> slot -> quest
};

}  // namespace quorvel::testserver
