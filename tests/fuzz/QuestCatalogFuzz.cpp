// Fuzz target: the quest catalog reader, the step chains and the reward lines of every record for every class.
// Only the reader's failure kind may escape; a chain lists each step once and only steps the catalog holds, and
// a reward line never reads past its record's data: items are numbers above 0, amounts at least 1.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string_view>

#include "app/AppServices.h"
#include "content/MobileQuestContent.h"
#include "platform/core/Errors.h"
#include "platform/core/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::MobileQuestContent;
    // Item names ask for the language: a store of the target's own, never written.
    static const bool preferences = [] {
        quorvel::InstallAppPreferences(std::make_shared<quorvel::Preferences>("/nonexistent/quorvel-fuzz.json"));
        return true;
    }();
    (void)preferences;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto content = MobileQuestContent::Read(text);
        if (!content) return 0;
        MobileQuestContent::QuestMap quests;
        for (const auto& quest : content->Quests) quests.insert_or_assign(quest.Id, quest);
        for (const auto& [id, quest] : quests) {
            for (const std::int32_t end : {0, quest.Next, id}) {
                const auto steps = MobileQuestContent::Steps(quests, id, end);
                const std::set<std::int32_t> distinct(steps.begin(), steps.end());
                if (distinct.size() != steps.size()) std::abort();
                for (const std::int32_t step : steps) {
                    if (step <= 0 || !quests.contains(step)) std::abort();
                }
            }
        }
        for (const auto& reward : content->Rewards) {
            for (std::int32_t playerClass = -1; playerClass <= 5; ++playerClass) {
                const auto lines = MobileQuestContent::Lines(reward, playerClass);
                if (lines.size() > 4) std::abort();
                for (const auto& line : lines) {
                    if (line.Amount < 1 || line.Vnum < 0 || (line.Vnum == 0) == (line.Icon == 0)) std::abort();
                }
            }
        }
    } catch (const quorvel::FormatError&) {
    }
    return 0;
}
