#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// The item numbers of a character's nine visible gear slots.
struct MobileWornGear {
    std::int32_t Armor = 0;
    std::int32_t Hat = 0;
    std::int32_t Mask = 0;
    std::int32_t Secondary = 0;
    std::int32_t Primary = 0;
    std::int32_t Fairy = 0;
    std::int32_t CostumeSuit = 0;
    std::int32_t CostumeHat = 0;
    std::int32_t WeaponSkin = 0;

    // A '.'-separated list in the order Hat, Armor, Primary, Secondary, Mask, Fairy, CostumeSuit, CostumeHat,
    // WeaponSkin.
    static MobileWornGear FromVisualList(std::string_view text);
    // A '.'-separated list indexed by equipment slot: Primary 0, Armor 1, Hat 2, Secondary 5, Mask 9, Fairy 10,
    // CostumeSuit 13, CostumeHat 14, WeaponSkin 15.
    static MobileWornGear FromSpawn(std::string_view text);
    // The worn equipment by equipment slot (slot -> item number); a missing slot wears nothing.
    static MobileWornGear FromEquipment(const std::map<std::int32_t, std::int32_t>& itemsBySlot);
    // The integer at `index`; 0 past the end, for a non-integer or a negative item.
    static std::int32_t ItemAt(const std::vector<std::string>& items, std::size_t index);

    friend bool operator==(const MobileWornGear&, const MobileWornGear&) = default;
};

}  // namespace quorvel
