#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The quest catalog document: quest steps with their chain and rewards, and the reward records they refer to.
struct MobileQuestContent {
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

    // Absent arrays stay empty; null records are skipped.
    std::vector<Quest> Quests;
    std::vector<Reward> Rewards;

    // None for the JSON null document. Throws FormatError when the text is not JSON or a field has the wrong type.
    static std::optional<MobileQuestContent> Read(std::string_view text);
};

}  // namespace quorvel
