#include "world/MobileWornGear.h"

#include <algorithm>

#include "platform/core/Text.h"

namespace quorvel {

MobileWornGear MobileWornGear::FromVisualList(std::string_view text) {
    const std::vector<std::string> items = Text::Split(text, '.');
    MobileWornGear gear;
    gear.Hat = ItemAt(items, 0);
    gear.Armor = ItemAt(items, 1);
    gear.Primary = ItemAt(items, 2);
    gear.Secondary = ItemAt(items, 3);
    gear.Mask = ItemAt(items, 4);
    gear.Fairy = ItemAt(items, 5);
    gear.CostumeSuit = ItemAt(items, 6);
    gear.CostumeHat = ItemAt(items, 7);
    gear.WeaponSkin = ItemAt(items, 8);
    return gear;
}

MobileWornGear MobileWornGear::FromSpawn(std::string_view text) {
    const std::vector<std::string> items = Text::Split(text, '.');
    MobileWornGear gear;
    gear.Primary = ItemAt(items, 0);
    gear.Armor = ItemAt(items, 1);
    gear.Hat = ItemAt(items, 2);
    gear.Secondary = ItemAt(items, 5);
    gear.Mask = ItemAt(items, 9);
    gear.Fairy = ItemAt(items, 10);
    gear.CostumeSuit = ItemAt(items, 13);
    gear.CostumeHat = ItemAt(items, 14);
    gear.WeaponSkin = ItemAt(items, 15);
    return gear;
}

std::int32_t MobileWornGear::ItemAt(const std::vector<std::string>& items, std::size_t index) {
    if (index >= items.size()) return 0;
    return std::max(0, Text::ParseInt(items[index]));
}

}  // namespace quorvel
