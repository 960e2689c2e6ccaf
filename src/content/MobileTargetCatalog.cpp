/*
 * Reads the monster and buff records into two lists and searches them from the front. Read parses
 * the text, Load does the same for the built-in resource, and AttackRange builds on FindMonster,
 * so an unknown number runs through the same default record.
 */
#include "content/MobileTargetCatalog.h"

#include <algorithm>

#include "content/CatalogText.h"
#include "content/ContentJson.h"
#include "content/MobileContentAssets.h"

namespace quorvel {

std::optional<MobileTargetCatalog> MobileTargetCatalog::Read(std::string_view text) {
    namespace J = ContentJson;
    const J::Json document = J::Parse(text);
    if (J::IsNull(document)) return std::nullopt;
    MobileTargetCatalog catalog;
    for (const J::Json* entry : J::PresentObjects(document, "Monsters")) {
        const J::Json& record = *entry;
        // Filled by position: the numbers share one type, so a swapped pair would compile and
        // mislabel the data.
        catalog.Monsters.push_back({J::Int32(record, "Vnum"), J::Text(record, "Name").value_or(""),
                                    J::Int32(record, "Level"), J::Int32(record, "Portrait"),
                                    J::Int32(record, "RaceIcon"), J::Int32(record, "ElementIcon"),
                                    J::Int32(record, "BasicAttackRange")});
    }
    for (const J::Json* entry : J::PresentObjects(document, "Buffs")) {
        const J::Json& record = *entry;
        catalog.Buffs.push_back({J::Int32(record, "Vnum"), J::Int32(record, "Icon")});
    }
    return catalog;
}

std::optional<MobileTargetCatalog> MobileTargetCatalog::Load() {
    return ReadCatalogText<MobileTargetCatalog>(MobileContentAssets::LoadBuiltIn(ResourcePath, AssetType::Text),
                                                ResourcePath);
}

// Returns a copy, so the result does not depend on the catalog's lifetime.
MobileTargetCatalog::Monster MobileTargetCatalog::FindMonster(std::int32_t vnum) const {
    const auto found = std::ranges::find(Monsters, vnum, &Monster::Vnum);
    return found == Monsters.end() ? Monster{} : *found;
}

std::int32_t MobileTargetCatalog::BuffIcon(std::int32_t card) const {
    const auto found = std::ranges::find(Buffs, card, &Buff::Vnum);
    return found == Buffs.end() ? 0 : found->Icon;
}

std::int32_t MobileTargetCatalog::AttackRange(std::int32_t vnum) const {
    // A stored range of 7 stays 7; 0, a negative range or an unknown monster gives 1.
    return std::max(FindMonster(vnum).BasicAttackRange, 1);
}

}  // namespace quorvel
