/*
 * Looks up localized texts in tables held in memory and reads long texts straight from the content
 * assets. The table lookups call Refresh first, which compares the content revision and the
 * language with those the tables were built for and rebuilds all of them on a difference. Story
 * and Dialogue bypass the tables and go directly to LoadText. Lookups hand out copies, so a later
 * rebuild does not disturb a result already returned.
 */
#include "app/MobileLocalizedContent.h"

#include "app/MobileLanguage.h"
#include "content/CatalogText.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"

namespace quorvel {

namespace {

// The lookup tables together with the revision and language they were built for. An unset language
// equals no code, so fresh tables are always rebuilt at the first Refresh.
struct Tables {
    MobileLocalizedContent::Table messages;
    MobileLocalizedContent::Table skillNames;
    MobileLocalizedContent::Table monsterNames;
    std::map<std::int32_t, MobileItemCatalog::Item> items;
    std::map<std::int32_t, MobileQuestContent::Quest> quests;
    std::int32_t revision = -1;
    std::optional<std::string> language;
};

Tables& Current() {
    static Tables tables;
    return tables;
}

}  // namespace

std::string MobileLocalizedContent::Message(std::string_view key) {
    Refresh();
    const auto& messages = Current().messages;
    // The table's transparent comparison lets the view be searched for without building a string.
    // A key with an empty value and an unknown key both give "".
    const auto found = messages.find(key);
    return found == messages.end() ? std::string() : found->second;
}

std::optional<std::string> MobileLocalizedContent::SkillName(std::int32_t skillId) {
    Refresh();
    return Find(Current().skillNames, skillId);
}

std::optional<std::string> MobileLocalizedContent::MonsterName(std::int32_t monster) {
    Refresh();
    return Find(Current().monsterNames, monster);
}

MobileItemCatalog::Item MobileLocalizedContent::Item(std::int32_t vnum) {
    Refresh();
    const auto& items = Current().items;
    const auto found = items.find(vnum);
    // An unknown number gives a default record, not an empty optional as Quest does, so the caller
    // has to tell from the fields whether anything was found.
    return found == items.end() ? MobileItemCatalog::Item{} : found->second;
}

std::optional<MobileQuestContent::Quest> MobileLocalizedContent::Quest(std::int32_t questId) {
    Refresh();
    const auto& quests = Current().quests;
    const auto found = quests.find(questId);
    if (found == quests.end()) return std::nullopt;
    return found->second;
}

std::shared_ptr<const std::string> MobileLocalizedContent::LoadText(std::string_view name) {
    // The name is appended to Root: scene 12 loads "Quorvel/Localization/story/12".
    return MobileContentAssets::Load(std::string(Root) + std::string(name), AssetType::Text);
}

std::shared_ptr<const std::string> MobileLocalizedContent::Story(std::int32_t sceneId) {
    return LoadText(Text::Format("story/{0}", sceneId));
}

std::shared_ptr<const std::string> MobileLocalizedContent::Dialogue(std::int32_t conversationId) {
    return LoadText(Text::Format("npc/talk/{0}", conversationId));
}

void MobileLocalizedContent::Refresh() {
    Tables& tables = Current();
    const std::int32_t revision = MobileContentAssets::Revision();
    const std::string& language = MobileLanguage::Code();
    if (tables.revision == revision && tables.language == language) return;
    // Both marks are set before loading, so a text that is absent now leaves its table empty and
    // is not looked for again at every lookup. The next attempt comes with a new revision, another
    // language or Forget.
    tables.revision = revision;
    tables.language = language;
    // The loaded text lives only until the end of this statement, which is enough because
    // ReadTable copies keys and values into its own strings.
    tables.messages = ReadTable(LoadText("messages").get());
    tables.skillNames = ReadTable(LoadText("skills").get());
    tables.monsterNames = ReadTable(LoadText("monsters").get());
    // Clearing first keeps records of the previous language from surviving when the new catalog
    // cannot be read. Of two records with the same number the later one stays.
    tables.items.clear();
    // A malformed localized catalog is left out: the built-in texts answer instead.
    if (const auto catalog = ReadCatalogText<MobileItemCatalog>(LoadText("items"), std::string(Root) + "items"))
        for (const auto& item : catalog->items) tables.items.insert_or_assign(item.vnum, item);
    tables.quests.clear();
    if (const auto catalog = ReadCatalogText<MobileQuestContent>(LoadText("quests"), std::string(Root) + "quests"))
        for (const auto& quest : catalog->Quests) tables.quests.insert_or_assign(quest.Id, quest);
}

void MobileLocalizedContent::Forget() {
    // This also unsets the language, which forces a rebuild even when revision and language are
    // the same as before.
    Current() = Tables{};
}

MobileLocalizedContent::Table MobileLocalizedContent::ReadTable(const std::string* text) {
    Table table;
    if (!text) return table;
    const std::string_view all(*text);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        // The last line may lack its newline; it then runs to the end of the text, and start moves
        // past the size, which ends the loop.
        if (end == std::string_view::npos) end = all.size();
        const std::string_view line = all.substr(start, end - start);
        start = end + 1;
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos || tab == 0) continue;
        // Only the first TAB separates, and trailing carriage returns are cut so that files with
        // CRLF line ends work. The line "a", TAB, "b", TAB, "c", CR gives key "a" and the value
        // "b", TAB, "c".
        std::string_view value = line.substr(tab + 1);
        while (!value.empty() && value.back() == '\r') value.remove_suffix(1);
        table.insert_or_assign(std::string(line.substr(0, tab)), std::string(value));
    }
    return table;
}

std::optional<std::string> MobileLocalizedContent::Find(const Table& table, std::int32_t id) {
    // Ids are matched as plain decimal text: 12 finds the key "12" but not "012".
    const auto found = table.find(Text::Format("{0}", id));
    if (found == table.end()) return std::nullopt;
    return found->second;
}

}  // namespace quorvel
