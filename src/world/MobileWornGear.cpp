/*
 * Turns three sources of worn gear into one MobileWornGear: two dotted lists with different orders
 * and a map keyed by equipment slot. Each order is a table of field and index pairs, and a shared
 * reader walks the table. The slot table serves both the spawn list and the map, so a change to it
 * affects both.
 */
#include "world/MobileWornGear.h"

#include <algorithm>
#include <span>

#include "platform/core/Text.h"

namespace quorvel {

namespace {

// Where a list puts one gear field.
struct ListEntry {
    // A pointer to member, so one loop can fill any of the fields.
    std::int32_t MobileWornGear::*field;
    std::size_t index;
};

constexpr ListEntry VisualList[] = {
    {&MobileWornGear::Hat, 0},       {&MobileWornGear::Armor, 1},       {&MobileWornGear::Primary, 2},
    {&MobileWornGear::Secondary, 3}, {&MobileWornGear::Mask, 4},        {&MobileWornGear::Fairy, 5},
    {&MobileWornGear::CostumeSuit, 6}, {&MobileWornGear::CostumeHat, 7}, {&MobileWornGear::WeaponSkin, 8},
};

// Indexed by equipment slot.
constexpr ListEntry SpawnList[] = {
    {&MobileWornGear::Primary, 0},      {&MobileWornGear::Armor, 1},       {&MobileWornGear::Hat, 2},
    {&MobileWornGear::Secondary, 5},    {&MobileWornGear::Mask, 9},        {&MobileWornGear::Fairy, 10},
    {&MobileWornGear::CostumeSuit, 13}, {&MobileWornGear::CostumeHat, 14}, {&MobileWornGear::WeaponSkin, 15},
};

MobileWornGear ReadList(std::string_view text, std::span<const ListEntry> entries) {
    const std::vector<std::string> items = Text::Split(text, '.');
    MobileWornGear gear;
    // With VisualList, "5.7" gives Hat 5 and Armor 7, and the fields past the end become 0.
    for (const ListEntry& entry : entries) gear.*entry.field = MobileWornGear::ItemAt(items, entry.index);
    return gear;
}

}  // namespace

MobileWornGear MobileWornGear::FromVisualList(std::string_view text) {
    return ReadList(text, VisualList);
}

MobileWornGear MobileWornGear::FromSpawn(std::string_view text) {
    return ReadList(text, SpawnList);
}

MobileWornGear MobileWornGear::FromEquipment(const std::map<std::int32_t, std::int32_t>& itemsBySlot) {
    MobileWornGear gear;
    for (const ListEntry& entry : SpawnList) {
        const auto found = itemsBySlot.find(static_cast<std::int32_t>(entry.index));
        // The number is taken as it is; the clamp to 0 in ItemAt does not apply here.
        if (found != itemsBySlot.end()) gear.*entry.field = found->second;
    }
    return gear;
}

std::int32_t MobileWornGear::ItemAt(const std::vector<std::string>& items, std::size_t index) {
    if (index >= items.size()) return 0;
    return std::max(0, Text::ParseInt(items[index]));
}

}  // namespace quorvel
