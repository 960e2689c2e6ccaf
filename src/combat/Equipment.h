#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The character window: equipment, companions' sheets, the act and family tabs, and achievements.
class Equipment {
public:
    enum class EquipmentTab { Character = 0, Act = 1, Family = 2, Achievements = 3 };

    struct WornItem {
        std::int32_t Vnum = 0;
        std::int32_t Rarity = 0;
        std::int32_t Upgrade = 0;
    };
    struct CompanionSheet {
        std::vector<std::string> Fields;
    };
    struct AchievementSection {
        std::string Name;
    };
    struct AchievementMission {
        std::string Name;
    };

    static constexpr std::int32_t WornSlots = 32;

    explicit Equipment(MobileApp& app) : app_(app) {}

    // Equipment slot 0..31 -> the item worn there.
    std::map<std::int32_t, WornItem> wornEquipment;
    std::map<std::int32_t, CompanionSheet> equipmentCompanions;
    std::optional<std::int32_t> equipmentCompanion;
    std::array<ButtonRef, 4> equipmentTabs;
    std::map<std::int32_t, AchievementSection> achievementSections;
    std::map<std::int32_t, AchievementMission> achievementMissions;
    std::map<std::int32_t, std::int32_t> achievementReferences;
    std::string achievementQuery;
    std::optional<std::string> characterClassTitle;
    ElementRef equipmentWindow;
    ElementRef equipmentContent;

    void CloseEquipment();
    // Character-sheet packets; "equip" rebuilds the worn equipment before the appearance reads it.
    void HandleEquipmentPacket(const GamePacket& fields);
    void OpenEquipment();
    void OpenEquipment(EquipmentTab tab, std::int32_t achievementId);
    void ReadCharacterClassTitle(const std::string& title);
    void ResetEquipment();
    void ScheduleEquipmentRefresh(EquipmentTab tab);

private:
    MobileApp& app_;
};

}  // namespace quorvel
