#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

namespace quorvel {

// Rarity and upgrade level of a worn item, as the equipment packets carry them.
struct MobileEquipmentGrade {
    std::int32_t Rarity = 0;
    std::int32_t Upgrade = 0;

    bool IsGlowing() const { return Rarity >= 1 && Rarity <= 8 && Upgrade >= 1 && Upgrade <= 10; }
    // A decimal n ≥ 0 gives rarity n mod 10 and upgrade n div 10; anything else the empty grade.
    static MobileEquipmentGrade Read(std::string_view text);

    friend bool operator==(const MobileEquipmentGrade&, const MobileEquipmentGrade&) = default;
};

enum class MobileWeaponHaloStyle { None = 0, SlowCircular = 1, FastCircular = 2, Progressive = 3, Always = 4 };

// One outline halo of a weapon: colour (8 bits a channel), scale and how it moves.
struct MobileWeaponHalo {
    std::uint8_t Color[4] = {0, 0, 0, 0};
    float Scale = 0;
    MobileWeaponHaloStyle Style = MobileWeaponHaloStyle::None;
};

// The fixed tables from a grade to what it shows.
struct MobileEquipmentVisuals {
    // The halo behind the weapon and the one in front of it.
    static std::pair<MobileWeaponHalo, MobileWeaponHalo> Weapon(MobileEquipmentGrade grade);
    // The world effect spawned around an actor in armour of this grade, 0 for none.
    static std::int32_t ArmorEffect(MobileEquipmentGrade grade);
};

}  // namespace quorvel
