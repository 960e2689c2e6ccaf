#include "combat/Equipment.h"

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"
#include "platform/core/Text.h"

namespace quorvel {

void Equipment::CloseEquipment() {
    equipmentWindow.reset();
    equipmentContent.reset();
    equipmentTabs = {};
    achievementMissions.clear();
}

void Equipment::HandleEquipmentPacket(const GamePacket& fields) {
    if (!fields.Is("equip")) return;
    wornEquipment.clear();
    for (std::size_t i = 1; i < fields.Count(); ++i) {
        // "slot.item.rarity.upgrade"
        const std::vector<std::string> parts = Text::Split(fields[i], '.');
        if (parts.size() != 4) continue;
        const auto slot = Text::TryParseInt(parts[0]);
        const auto vnum = Text::TryParseInt(parts[1]);
        const auto rarity = Text::TryParseInt(parts[2]);
        const auto upgrade = Text::TryParseInt(parts[3]);
        if (!slot || *slot < 0 || *slot >= WornSlots || !vnum || *vnum <= 0 || !rarity || !upgrade) continue;
        wornEquipment[*slot] = WornItem{*vnum, *rarity, *upgrade};
    }
    ScheduleEquipmentRefresh(EquipmentTab::Character);
}

void Equipment::OpenEquipment() {}

void Equipment::OpenEquipment(EquipmentTab tab, std::int32_t achievementId) {}

void Equipment::ReadCharacterClassTitle(const std::string& title) {
    if (title == "Adventurer") {
        characterClassTitle = MobileLanguage::Text("Adventurer", "Aventurier");
    } else if (title == "Swordsman") {
        characterClassTitle = MobileLanguage::Text("Swordsman", "Épéiste");
    } else if (title == "Archer" || title == "Mage") {
        characterClassTitle = title;
    } else {
        characterClassTitle.reset();
    }
    ScheduleEquipmentRefresh(EquipmentTab::Character);
}

void Equipment::ResetEquipment() {
    wornEquipment.clear();
    equipmentCompanions.clear();
    equipmentCompanion.reset();
    achievementSections.clear();
    achievementMissions.clear();
    achievementReferences.clear();
    achievementQuery.clear();
}

void Equipment::ScheduleEquipmentRefresh(EquipmentTab tab) {}

}  // namespace quorvel
