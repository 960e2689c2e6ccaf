/*
 * Turns the quest JSON into records, indexes them by id and derives what the player reads from
 * them. Load returns the two maps, and Title, Description and Steps take the quest map as an
 * argument; nothing is cached here. Title and Description prefer the localized quest text over the
 * map. Lines works on a single reward and takes item names from MobileItems, so those follow the
 * fallbacks there.
 */
#include "content/MobileQuestContent.h"

#include <algorithm>
#include <set>

#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "content/CatalogText.h"
#include "content/ContentJson.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "platform/core/Text.h"

namespace quorvel {
namespace {

// Lines puts these in its level rows: kinds 17 and 18 share LevelIcon, 19 uses JobLevelIcon.
constexpr std::int32_t LevelIcon = 1089;
constexpr std::int32_t JobLevelIcon = 1090;

const MobileQuestContent::Quest* Find(const MobileQuestContent::QuestMap& quests, std::int32_t id) {
    const auto found = quests.find(id);
    return found == quests.end() ? nullptr : &found->second;
}

}  // namespace

std::optional<MobileQuestContent> MobileQuestContent::Read(std::string_view text) {
    namespace J = ContentJson;
    const J::Json document = J::Parse(text);
    if (J::IsNull(document)) return std::nullopt;
    MobileQuestContent content;
    for (const J::Json* entry : J::PresentObjects(document, "Quests")) {
        const J::Json& record = *entry;
        // The values fill Quest by position, so they must follow its field order; swapping Title
        // and Description would still compile.
        content.Quests.push_back({J::Int32(record, "Id"), J::Text(record, "Title"), J::Text(record, "Description"),
                                  J::Int32(record, "Next"),
                                  J::Int32Array(record, "RewardIds").value_or(std::vector<std::int32_t>{})});
    }
    for (const J::Json* entry : J::PresentObjects(document, "Rewards")) {
        const J::Json& record = *entry;
        content.Rewards.push_back({J::Int32(record, "Id"), J::Int32(record, "Type"),
                                   J::Int32Array(record, "Data").value_or(std::vector<std::int32_t>{})});
    }
    return content;
}

std::pair<MobileQuestContent::QuestMap, MobileQuestContent::RewardMap> MobileQuestContent::Load() {
    std::pair<QuestMap, RewardMap> maps;
    const auto content = ReadCatalogText<MobileQuestContent>(
        MobileContentAssets::LoadBuiltIn(ResourcePath, AssetType::Text), ResourcePath);
    if (!content) return maps;
    for (const Quest& quest : content->Quests) maps.first.insert_or_assign(quest.Id, quest);
    for (const Reward& reward : content->Rewards) maps.second.insert_or_assign(reward.Id, reward);
    return maps;
}

std::string MobileQuestContent::Title(const QuestMap& quests, std::int32_t id) {
    if (const auto localized = MobileLocalizedContent::Quest(id);
        localized && localized->Title && !localized->Title->empty()) {
        return *localized->Title;
    }
    if (const Quest* quest = Find(quests, id); quest && quest->Title && !quest->Title->empty()) return *quest->Title;
    return Text::Format(MobileLanguage::IsFrench() ? "Quête {0}" : "Quest {0}", id);
}

std::optional<std::string> MobileQuestContent::Description(const QuestMap& quests, std::int32_t id) {
    if (const auto localized = MobileLocalizedContent::Quest(id);
        localized && localized->Description && !localized->Description->empty()) {
        return localized->Description;
    }
    const Quest* quest = Find(quests, id);
    // Unlike a title, an empty catalog description is returned as it is, and there is no generated
    // fallback.
    return quest ? quest->Description : std::nullopt;
}

std::vector<std::int32_t> MobileQuestContent::Steps(const QuestMap& quests, std::int32_t id, std::int32_t chapterEnd) {
    std::vector<std::int32_t> steps;
    std::set<std::int32_t> visited;
    while (id > 0) {
        const Quest* quest = Find(quests, id);
        // The visited set ends a looping chain: with 1 to 2 to 3 and back to 1, and chapterEnd 0,
        // the result is 1, 2, 3.
        if (!quest || !visited.insert(id).second) break;
        steps.push_back(id);
        // Tested after the push, so the chapter's last step is part of the list: the same chain
        // with chapterEnd 2 gives 1, 2.
        if (id == chapterEnd) break;
        id = quest->Next;
    }
    return steps;
}

std::vector<MobileQuestContent::RewardLine> MobileQuestContent::Lines(const Reward& reward, std::int32_t playerClass) {
    std::vector<RewardLine> lines;
    const std::vector<std::int32_t>& data = reward.Data;
    // Skips an empty item place and lifts the amount to at least 1, for the three item kinds
    // alike.
    auto item = [&](std::int32_t vnum, std::string suffix, std::int32_t amount) {
        if (vnum > 0) lines.push_back({vnum, MobileItems::NameOf(vnum) + suffix, std::max(amount, 1), 0});
    };
    switch (reward.Type) {
        case 14:
            // The highest index read is 4, the amount, so shorter Data must stop here.
            if (data.size() < 5) break;
            // Data {10, 11, 12, 13, 5} gives class 2 five of item 11, and class 0 or 4 five of
            // item 13.
            item(data[playerClass >= 1 && playerClass <= 3 ? static_cast<std::size_t>(playerClass - 1) : 3], "",
                 data[4]);
            break;
        case 7:
            if (data.size() < 5) break;
            for (std::size_t i = 0; i < 4; ++i) item(data[i], " (possible reward)", data[4]);
            break;
        case 8:
            // This kind has no amount field and no minimum length: shorter Data gives fewer lines,
            // and entries past the fourth are ignored.
            for (std::size_t i = 0; i < std::min<std::size_t>(data.size(), 4); ++i) item(data[i], "", 1);
            break;
        case 17:
        case 18:
        case 19:
            if (data.empty()) break;
            lines.push_back({0, reward.Type == 19 ? "Job level" : "Level", std::max(data[0], 1),
                             reward.Type == 19 ? JobLevelIcon : LevelIcon});
            break;
        default:
            break;
    }
    return lines;
}

}  // namespace quorvel
