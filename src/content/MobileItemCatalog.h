#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The item catalog document: item records by item number and the English templates of server messages. The
// localized catalogs of the content packs share its schema.
struct MobileItemCatalog {
    struct Item {
        std::int32_t vnum = 0;
        std::int32_t icon = 0;
        std::int32_t type = 0;
        std::int32_t visualSelector = 0;
        std::int32_t equipmentSlot = 0;
        bool npcSaleAllowed = false;
        bool dropAllowed = false;
        bool tradeAllowed = false;
        std::int32_t npcSalePrice = 0;
        std::optional<std::string> name;
        std::optional<std::string> description;

        // What the record's numbers mean. Types 0 to 4 are worn equipment, 18 and 28 quest items. The 1-based
        // visual selector and equipment slot become 0-based indexes, -1 for none; values below 1 are none (a
        // selector of the 32-bit minimum must not wrap to the maximum).
        bool Wearable() const { return type >= 0 && type <= 4; }
        bool QuestItem() const { return type == 18 || type == 28; }
        std::int32_t Visual() const { return visualSelector > 0 ? visualSelector - 1 : -1; }
        std::int32_t Slot() const { return equipmentSlot > 0 ? equipmentSlot - 1 : -1; }
    };
    struct Message {
        std::optional<std::string> key;
        std::optional<std::string> text;
    };

    // Absent arrays stay empty; null records are skipped.
    std::vector<Item> items;
    std::vector<Message> messages;

    // None for the JSON null document. Throws FormatError when the text is not JSON or a field has the wrong type.
    static std::optional<MobileItemCatalog> Read(std::string_view text);
};

}  // namespace quorvel
