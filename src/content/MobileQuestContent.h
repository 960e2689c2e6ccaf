#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvel {

// The quest catalog document: quest steps with their chain and rewards, and the reward records they refer to.
struct MobileQuestContent {
    static constexpr std::string_view ResourcePath = "Quorvel/Quest/catalog";

    struct Quest {
        std::int32_t Id = 0;
        std::optional<std::string> Title;
        std::optional<std::string> Description;
        // The next step of the chain; 0 or less ends it.
        std::int32_t Next = 0;
        std::vector<std::int32_t> RewardIds;
    };
    struct Reward {
        std::int32_t Id = 0;
        std::int32_t Type = 0;
        std::vector<std::int32_t> Data;
    };
    // One reward as the quest journal lists it: an item (Vnum above 0, Icon 0) or a level (Vnum 0, the icon
    // of the scalar reward).
    struct RewardLine {
        std::int32_t Vnum = 0;
        std::string Title;
        std::int32_t Amount = 0;
        std::int32_t Icon = 0;

        bool operator==(const RewardLine&) const = default;
    };
    using QuestMap = std::map<std::int32_t, Quest>;
    using RewardMap = std::map<std::int32_t, Reward>;

    // Absent arrays stay empty; null records are skipped.
    std::vector<Quest> Quests;
    std::vector<Reward> Rewards;

    // None for the JSON null document. Throws FormatError when the text is not JSON or a field has the wrong type.
    static std::optional<MobileQuestContent> Read(std::string_view text);
    // The built-in catalog's quests and rewards by Id, a later duplicate replacing an earlier one; both empty
    // when the resource is missing or unreadable.
    static std::pair<QuestMap, RewardMap> Load();

    // The localized title, else the catalog's, else "Quest {0}" / "Quête {0}" with the id.
    static std::string Title(const QuestMap& quests, std::int32_t id);
    // The localized objective, else the catalog's for a quest it holds, else none.
    static std::optional<std::string> Description(const QuestMap& quests, std::int32_t id);
    // The steps of the chain from `id` in order, following Next: it ends after `chapterEnd`, before a step the
    // catalog lacks or one already listed, and at a Next of 0 or less.
    static std::vector<std::int32_t> Steps(const QuestMap& quests, std::int32_t id, std::int32_t chapterEnd);
    // What one reward gives a player of that class: the class's item (kind 14: Data 0 to 2 for classes 1 to 3,
    // Data 3 otherwise, amount Data 4), up to four possible items (7, amount Data 4) or items (8), a level (17,
    // 18) or a job level (19) of Data 0. Amounts are at least 1 and item numbers above 0. Another kind, or Data
    // shorter than the kind reads (5 for kinds 7 and 14, 1 for 17 to 19), gives nothing.
    static std::vector<RewardLine> Lines(const Reward& reward, std::int32_t playerClass);
};

}  // namespace quorvel
