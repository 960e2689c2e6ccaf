#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel::ui {
class Element;
class StyleSheet;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// The character window: worn gear and the combat sheet, the companions' sheets, the act progress, the family and
// the achievements. Worn gear and sheets are kept from the server's packets whether the window is open or not;
// bursts of packets redraw the shown tab once, on the next UI tick.
class Equipment {
public:
    enum class EquipmentTab { Character = 0, Act = 1, Family = 2, Achievements = 3 };
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> TabNames{
        {{"Character", "Personnage"}, {"Act", "Acte"}, {"Family", "Famille"}, {"Achievements", "Succès"}}};

    struct WornItem {
        std::int32_t Vnum = 0;
        std::int32_t Rarity = 0;
        std::int32_t Upgrade = 0;
        bool operator==(const WornItem&) const = default;
    };
    static constexpr std::size_t SheetStats = 17;
    struct CompanionSheet {
        std::int32_t Vnum = 0;
        std::int32_t Slot = 0;
        std::int32_t Level = 0;
        std::int32_t Loyalty = 0;
        std::int32_t Xp = 0;
        std::int32_t LevelXp = 0;
        std::int32_t Hp = 0;
        std::int32_t MaxHp = 0;
        std::int32_t Mp = 0;
        std::int32_t MaxMp = 0;
        std::optional<std::array<std::int32_t, SheetStats>> Stats;
        std::map<std::int32_t, WornItem> Gear;
    };
    // (partner, entity id).
    using CompanionKey = std::pair<bool, std::int32_t>;
    // (owner, slot, item): owner 0 is the player, k > 0 the partner in roster slot k - 1.
    struct InspectedItem {
        std::int32_t Owner = 0;
        std::int32_t Slot = 0;
        WornItem Item;
        bool operator==(const InspectedItem&) const = default;
    };
    // An achievement section's three numbers from the summary: shown as b over a, with c after a bullet.
    struct SectionProgress {
        std::int32_t A = 0;
        std::int32_t B = 0;
        std::int32_t C = 0;
    };

    static constexpr std::int32_t WornSlots = 32;
    static constexpr std::size_t EquipmentSlotCount = 16;
    static constexpr std::array<std::string_view, EquipmentSlotCount> EquipmentSlots{
        "Primary weapon",  "Armor",   "Hat",         "Gloves",     "Boots", "Secondary weapon",
        "Necklace",        "Ring",    "Bracelet",    "Mask",       "Fairy", "Amulet",
        "Specialist card", "Costume", "Costume hat", "Weapon skin"};
    static constexpr std::array<std::int32_t, 4> PartnerGearSlots{0, 1, 3, 4};
    static constexpr std::int32_t SpecialistSlot = 12;
    static constexpr std::int32_t AlwaysShownSlots = 13;
    static constexpr std::int32_t QelMateSlots = 10;
    static constexpr std::int32_t PartnerSlots = 3;
    static constexpr std::size_t StatsFields = 24;
    static constexpr std::size_t ActFields = 6;
    static constexpr std::size_t MaxAchievements = 40;
    static constexpr std::size_t SearchLength = 60;
    static constexpr std::string_view EquipmentArt = "Quorvel/Equipment/";
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileEquipment";

    explicit Equipment(MobileApp& app);
    ~Equipment();

    std::map<std::int32_t, WornItem> wornEquipment;
    std::map<CompanionKey, CompanionSheet> equipmentCompanions;
    std::optional<CompanionKey> equipmentCompanion;
    std::array<ButtonRef, 4> equipmentTabs;
    ElementRef equipmentWindow;
    ElementRef equipmentContent;
    ElementRef equipmentInspection;
    EquipmentTab equipmentTab = EquipmentTab::Character;
    std::optional<InspectedItem> inspectedWornItem;
    std::vector<std::int32_t> equipmentStats;
    std::vector<std::int32_t> equipmentAct;
    bool equipmentRefreshPending = false;
    std::optional<std::string> characterClassTitle;
    // How many times a tab was drawn, for the coalescing the benchmarks count.
    std::uint64_t equipmentRedraws = 0;

    // Achievements.
    std::map<std::int32_t, SectionProgress> achievementSections;
    std::map<std::int32_t, std::vector<std::string>> achievementMissions;
    std::map<std::int32_t, std::string> achievementReferences;
    std::optional<std::map<std::int32_t, std::string>> achievementSectionNames;
    std::int32_t achievementSequence = 0;
    std::int32_t achievementRequest = 0;
    std::int32_t achievementSection = 0;
    std::int32_t achievementSelected = 0;
    std::int32_t achievementExpected = 0;
    std::int32_t achievementPoints = 0;
    std::int32_t achievementClaimable = 0;
    std::string achievementQuery;
    bool achievementResponse = false;
    bool achievementSummaryReceived = false;

    // The class title of a class number; "Unknown" for a class outside the table.
    static std::string SlotName(std::int32_t slot);

    void CloseEquipment();
    void CloseEquipmentInspection();
    // Character-sheet packets; "equip" rebuilds the worn equipment before the appearance reads it.
    void HandleEquipmentPacket(const GamePacket& fields);
    void InspectWornEquipment(std::int32_t owner, std::int32_t slot, WornItem item);
    void OpenEquipment();
    void OpenEquipment(EquipmentTab tab, std::int32_t achievementId);
    void ReadCharacterClassTitle(const std::string& title);
    void RefreshEquipment();
    void ResetEquipment();
    void ScheduleEquipmentRefresh(EquipmentTab tab);
    void SelectEquipmentTab(EquipmentTab tab);
    void ValidateEquipmentInspection();

    // Achievements: the list requests, their packets (true when the tab needs a redraw) and the tab's body.
    void RequestAchievementContent(const std::string& arguments, std::int32_t reveal);
    bool HandleEquipmentAchievementPacket(const GamePacket& fields);
    void DrawEquipmentAchievements(ui::Element& body);
    void ResetEquipmentAchievements();
    std::string AchievementSectionName(std::int32_t id);
    static std::string AchievementText(const std::string& english, const std::string& french);

private:
    void ReadCompanionSheet(const GamePacket& fields, bool partner);
    void ReadCompanionList(const GamePacket& fields);
    void DrawCharacterTab(ui::Element& body);
    void DrawActTab(ui::Element& body);
    void DrawWornCharacter(ui::Element& sheet);
    void DrawEquipmentCompanion(ui::Element& sheet, const CompanionKey& key, const CompanionSheet& companion);
    void DrawEquipmentSlot(ui::Element& slots, std::int32_t owner, std::int32_t slot, WornItem gear);
    ButtonRef EquipmentRosterButton(const std::string& name, std::shared_ptr<const ui::Texture> portrait,
                                    std::optional<CompanionKey> selection);
    void AddTimedBonuses(ui::Element& row);
    void DrawAchievementDetail(ui::Element& pane, const std::vector<std::string>& mission);
    std::string CompanionName(const CompanionSheet& companion, bool partner) const;

    MobileApp& app_;
    std::shared_ptr<const ui::StyleSheet> styles_;
    std::shared_ptr<const ui::StyleSheet> inventoryStyles_;
};

}  // namespace quorvel
