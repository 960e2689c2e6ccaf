#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Display data the server never sends: monsters and NPCs by number, buff icons by card. Records are found by
// the first one with the number; a number the catalog lacks reads as an all-zero record without a name.
struct MobileTargetCatalog {
    static constexpr std::string_view ResourcePath = "Quorvel/Target/catalog";

    struct Monster {
        std::int32_t Vnum = 0;
        std::string Name;  // English; "" for none
        std::int32_t Level = 0;
        std::int32_t Portrait = 0;  // icon ids: the pictures "Quorvel/Target/<id>"
        std::int32_t RaceIcon = 0;
        std::int32_t ElementIcon = 0;
        std::int32_t BasicAttackRange = 0;  // cells
    };
    struct Buff {
        std::int32_t Vnum = 0;  // buff card
        std::int32_t Icon = 0;
    };

    // Absent arrays stay empty; null records are skipped.
    std::vector<Monster> Monsters;
    std::vector<Buff> Buffs;

    // None for the JSON null document. Throws FormatError when the text is not JSON or a field has the wrong type.
    static std::optional<MobileTargetCatalog> Read(std::string_view text);
    // The built-in catalog; none when the resource is missing or unreadable.
    static std::optional<MobileTargetCatalog> Load();

    Monster FindMonster(std::int32_t vnum) const;
    // The icon of the card's first record, 0 when there is none.
    std::int32_t BuffIcon(std::int32_t card) const;
    // How far a companion of that monster number attacks: its basic attack range, at least 1 cell.
    std::int32_t AttackRange(std::int32_t vnum) const;
};

}  // namespace quorvel
