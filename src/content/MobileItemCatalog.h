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
