#include "combat/Equipment.h"

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"

namespace quorvel {

void Equipment::CloseEquipment() {
    equipmentWindow.reset();
    equipmentContent.reset();
    equipmentTabs = {};
    achievementMissions.clear();
}

void Equipment::HandleEquipmentPacket(const GamePacket& fields) {}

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
