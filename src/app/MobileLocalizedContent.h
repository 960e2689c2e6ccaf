#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "content/MobileItemCatalog.h"
#include "content/MobileQuestContent.h"

namespace quorvel {

// The localized game texts that come with the content packs: server message templates, skill and monster names,
// story texts and NPC conversations. The tables are rebuilt at the first lookup after new content is activated
// or the language changes. Main thread only.
class MobileLocalizedContent {
public:
    using Table = std::map<std::string, std::string, std::less<>>;
    static constexpr std::string_view Root = "Quorvel/Localization/";

    // The template of the key, "" when there is none.
    static std::string Message(std::string_view key);
    static std::optional<std::string> SkillName(std::int32_t skillId);
    static std::optional<std::string> MonsterName(std::int32_t monster);
    // The localized record of the item, else an empty one (numbers 0, flags false, no texts).
    static MobileItemCatalog::Item Item(std::int32_t vnum);
    static std::optional<MobileQuestContent::Quest> Quest(std::int32_t questId);
    // Loaded afresh at every call.
    static std::shared_ptr<const std::string> Story(std::int32_t sceneId);
    static std::shared_ptr<const std::string> Dialogue(std::int32_t conversationId);
    static void Refresh();
    // Drops the tables, so that the next lookup builds them again (the resources behind them changed).
    static void Forget();
    // Lines of a key, one TAB and the value (which may hold more TABs); a line without a key is skipped and a
    // later key wins. No text gives an empty table.
    static Table ReadTable(const std::string* text);
    // The JSON asset `name` under the root read as a Record (a type with a static Read(text) giving an optional
    // record); none when the asset is missing. A malformed asset throws FormatError.
    template <class Record>
    static std::optional<Record> ReadJson(std::string_view name) {
        const auto text = LoadText(name);
        if (!text) return std::nullopt;
        return Record::Read(*text);
    }

private:
    static std::shared_ptr<const std::string> LoadText(std::string_view name);
    static std::optional<std::string> Find(const Table& table, std::int32_t id);
};

}  // namespace quorvel
