/*
 * Answers questions about item numbers and message keys from one lazily filled state. Current()
 * hands out that state and rebuilds it when the resource environment has changed; Find looks a
 * record up in it, and the flag, type and price getters go through Find, so an unknown number
 * falls to their default. NameOf, DescriptionOf and MessageOf ask the localized content first and
 * treat an empty text as missing. Icons and the French messages are loaded on first request and
 * kept in the same state.
 */
#include "content/MobileItems.h"

#include <optional>

#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "content/CatalogText.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"

namespace quorvel {
namespace {

struct State {
    std::int32_t environment = -1;  // the resources the tables were read from (MobileContentAssets::Environments)
    MobileItems::Tables tables;
    std::map<std::int32_t, std::shared_ptr<const ui::Texture>> icons;  // misses too
    std::optional<MobileLocalizedContent::Table> frenchMessages;       // read on first need
};

MobileItems::Tables ReadCatalog() {
    const auto catalog = ReadCatalogText<MobileItemCatalog>(
        MobileContentAssets::LoadBuiltIn(MobileItems::CatalogPath, AssetType::Text), MobileItems::CatalogPath);
    // Without a catalog the tables stay empty, and Find then returns null for every number.
    return catalog ? MobileItems::Tables::From(*catalog) : MobileItems::Tables{};
}

// References and pointers taken from the result stay usable only until a later call finds another
// environment and replaces the contents.
State& Current() {
    static State state;
    if (state.environment != MobileContentAssets::Environments()) {
        // Replacing the whole state also drops the cached icons and the French table, which belong
        // to the old resources.
        state = State{};
        state.environment = MobileContentAssets::Environments();
        state.tables = ReadCatalog();
    }
    return state;
}

}  // namespace

MobileItems::Tables MobileItems::Tables::From(const MobileItemCatalog& catalog) {
    Tables tables;
    for (const auto& item : catalog.items) tables.Items.insert_or_assign(item.vnum, item);
    for (const auto& message : catalog.messages) {
        // A message without a key is dropped; one without text is kept as "", which callers of
        // MessageOf cannot tell from an unknown key.
        if (message.key) tables.Messages.insert_or_assign(*message.key, message.text.value_or(""));
    }
    return tables;
}

const MobileItemCatalog::Item* MobileItems::Find(std::int32_t vnum) {
    const auto& items = Current().tables.Items;
    const auto found = items.find(vnum);
    return found == items.end() ? nullptr : &found->second;
}

std::string MobileItems::NameOf(std::int32_t vnum) {
    auto localized = MobileLocalizedContent::Item(vnum).name;
    if (localized && !localized->empty()) return std::move(*localized);
    if (const auto* item = Find(vnum); item && item->name && !item->name->empty()) return *item->name;
    return Text::Format(MobileLanguage::IsFrench() ? "Objet {0}" : "Item {0}", vnum);
}

std::string MobileItems::DescriptionOf(std::int32_t vnum) {
    auto localized = MobileLocalizedContent::Item(vnum).description;
    if (localized && !localized->empty()) return std::move(*localized);
    const auto* item = Find(vnum);
    return item ? item->description.value_or("") : std::string();
}

std::shared_ptr<const ui::Texture> MobileItems::IconOf(std::int32_t vnum) {
    const auto* item = Find(vnum);
    // An unknown number 500 is tried as icon 500, while a known item whose icon is 0 gets none.
    return IconById(item ? item->icon : vnum);
}

std::shared_ptr<const ui::Texture> MobileItems::IconById(std::int32_t icon) {
    if (icon <= 0) return nullptr;
    auto& icons = Current().icons;
    // A hit may hold null: a missing texture is remembered, so later calls do not try to load it
    // again.
    if (const auto found = icons.find(icon); found != icons.end()) return found->second;
    auto texture = MobileContentAssets::LoadBuiltInTexture(Text::Format("{0}Icons/{1}", ResourcePath, icon));
    return icons.emplace(icon, std::move(texture)).first->second;
}

bool MobileItems::CanWear(std::int32_t vnum) {
    const auto* item = Find(vnum);
    return item && item->Wearable();
}

bool MobileItems::IsQuestItem(std::int32_t vnum) {
    const auto* item = Find(vnum);
    return item && item->QuestItem();
}

bool MobileItems::CanDrop(std::int32_t vnum) {
    const auto* item = Find(vnum);
    return item && item->dropAllowed;
}

bool MobileItems::CanTrade(std::int32_t vnum) {
    const auto* item = Find(vnum);
    return item && item->tradeAllowed;
}

std::int32_t MobileItems::VisualOf(std::int32_t vnum) {
    const auto* item = Find(vnum);
    return item ? item->Visual() : -1;
}

MobileItems::Equipment MobileItems::EquipmentType(std::int32_t vnum) {
    const auto* item = Find(vnum);
    if (!item) return {};
    // A record of type 0 with equipmentSlot 3 gives (0, 2).
    return {item->type, item->Slot()};
}

bool MobileItems::TryNpcSalePrice(std::int32_t vnum, std::int32_t& price) {
    const auto* item = Find(vnum);
    // The price is written on every path, so a caller's old value never survives a refusal.
    price = item && item->npcSaleAllowed ? item->npcSalePrice : 0;
    return item && item->npcSaleAllowed;
}

std::string MobileItems::MessageOf(std::string_view key) {
    std::string localized = MobileLocalizedContent::Message(key);
    if (!localized.empty()) return localized;
    State& state = Current();
    if (MobileLanguage::IsFrench()) {
        if (!state.frenchMessages) {
            const auto text = MobileContentAssets::LoadBuiltIn(FrenchMessagesPath, AssetType::Text);
            state.frenchMessages = MobileLocalizedContent::ReadTable(text.get());
        }
        // A key found here ends the search even if its text is empty; only a missing key falls
        // through to the English table.
        if (const auto found = state.frenchMessages->find(key); found != state.frenchMessages->end()) {
            return found->second;
        }
    }
    const auto& messages = state.tables.Messages;
    const auto found = messages.find(key);
    return found == messages.end() ? std::string() : found->second;
}

}  // namespace quorvel
