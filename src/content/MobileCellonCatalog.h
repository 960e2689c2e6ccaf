#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace quorvel {

// The cost of Cellon insertions: one entry per Cellon item, with the highest jewelry level it needs and the
// options it can grant.
struct MobileCellonCatalog {
    static constexpr std::string_view ResourcePath = "Quorvel/Items/cellon-upgrade";

    struct Entry {
        std::int32_t vnum = 0;
        std::int32_t level = 0;
        std::int32_t gold = 0;
        std::vector<std::int32_t> options;

        // What one attempt costs on jewelry that takes Cellons up to `maximumLevel` in `slots` slots and carries
        // the distinct `carried` options: false when the jewelry is full, the Cellon's level is above the
        // jewelry's, or the Cellon has no option the jewelry lacks. The chance is the share of the Cellon's
        // options the jewelry does not carry yet, in whole percent.
        bool TryPrice(std::int32_t maximumLevel, std::int32_t slots, std::span<const std::int32_t> carried,
                      std::int32_t& price, std::int32_t& chance) const;
    };

    // Absent arrays stay empty; null records are skipped.
    std::vector<Entry> items;

    // None for the JSON null document. Throws FormatError when the text is not JSON or a field has the wrong type.
    static std::optional<MobileCellonCatalog> Read(std::string_view text);
    // The built-in catalog by Cellon number, a later entry replacing an earlier one; empty when the resource is
    // missing or unreadable.
    static std::map<std::int32_t, Entry> Load();
};

}  // namespace quorvel
