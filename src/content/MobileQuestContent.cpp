#include "content/MobileQuestContent.h"

#include "content/ContentJson.h"

namespace quorvel {

std::optional<MobileQuestContent> MobileQuestContent::Read(std::string_view text) {
    namespace J = ContentJson;
    const J::Json document = J::Parse(text);
    if (J::IsNull(document)) return std::nullopt;
    MobileQuestContent content;
    for (const J::Json* entry : J::PresentObjects(document, "Quests")) {
        const J::Json& record = *entry;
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

}  // namespace quorvel
