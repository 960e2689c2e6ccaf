#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "combat/MobileInspectionData.h"
#include "content/MobileCellonCatalog.h"
#include "content/MobileInventory.h"
#include "platform/async/Task.h"

namespace quorvel {

class MobileApp;

// The four equipment workshops an NPC opens (upgrade, Cellon insertion, rarity gambling, resistance fusion): the
// item choice, the cost where the client knows it, the confirmation and the one "up_gr" attempt whose outcome
// keys and closing "shop_end" the server sends. Main thread only.
class EquipmentWorkshop {
public:
    static constexpr std::int32_t Upgrade = 1;
    static constexpr std::int32_t CellonWorkshop = 3;
    static constexpr std::int32_t Gambling = 7;
    static constexpr std::int32_t ResistanceFusion = 8;
    static constexpr std::int32_t MaxGambleRarity = 7;
    static constexpr double AttemptSeconds = 6;
    static constexpr std::string_view ResistancePath = "Quorvel/Items/resistance-upgrade";
    static constexpr std::string_view StyleSheetPath = "Quorvel/MobileWorkshop";

    struct EquipmentWorkshopAttempt {
        std::int32_t Type = 0;
        ElementRef Window;
        std::optional<std::string> Result;
    };
    using CellonJewelry = quorvel::CellonJewelry;
    struct ResistanceCost {
        std::int32_t MaterialQuantity = 0;
        std::int32_t Gold = 0;
    };
    struct ResistanceRules {
        std::int32_t MaterialVnum = 0;
        std::int32_t MaxSum = 0;
        std::vector<ResistanceCost> Steps;
        // None for a document that is not the rules' JSON.
        static std::optional<ResistanceRules> Read(std::string_view text);
        bool Valid() const { return MaxSum >= 0 && Steps.size() == static_cast<std::size_t>(MaxSum); }
    };

    explicit EquipmentWorkshop(MobileApp& app) : app_(app) {}

    ElementRef equipmentWorkshop;
    std::int32_t workshopType = 0;
    std::optional<MobileInventory::ItemSlot> workshopItem;
    std::optional<MobileInventory::ItemSlot> workshopIngredient;
    bool workshopConfirm = false;
    std::shared_ptr<EquipmentWorkshopAttempt> workshopAttempt;
    std::optional<ResistanceRules> resistanceRules;
    bool resistanceRulesLoaded = false;
    std::optional<std::map<std::int32_t, MobileCellonCatalog::Entry>> cellonCatalog;
    std::optional<CellonJewelry> cellonJewelry;
    bool cellonInspectionPending = false;

    bool HandleEquipmentWorkshopPacket(const GamePacket& fields);
    void OpenEquipmentWorkshop(std::int32_t type);
    void DrawEquipmentWorkshop();
    void DrawCellonWorkshop(ui::Element& body);
    void SelectCellonJewelry(const MobileInventory::ItemSlot& item);
    bool TryCellonPrice(const MobileInventory::ItemSlot& item, std::int32_t& gold, std::int32_t& chance) const;
    bool EligibleEquipment(const MobileInventory::ItemSlot& item) const;
    bool TryResistanceCost(const MobileInventory::ItemSlot& first, const MobileInventory::ItemSlot& second,
                           ResistanceCost& cost) const;
    std::string WorkshopItemName(const MobileInventory::ItemSlot& item) const;
    bool IsCurrentWorkshopItem(const MobileInventory::ItemSlot& item) const;
    void SubmitEquipmentUpgrade(const MobileInventory::ItemSlot& item);
    void CompleteWorkshopAttempt(const std::shared_ptr<EquipmentWorkshopAttempt>& attempt,
                                 const std::optional<std::string>& result);
    void ShowWorkshopWait(ui::Element& body);
    // The close hook of the workshop's game window.
    void CloseEquipmentWorkshop();
    static bool IsWorkshopOutcome(std::int32_t type, std::string_view key);
    // The packet one attempt sends; none when a needed item is missing.
    static std::string UpgradePacket(std::int32_t type, const MobileInventory::ItemSlot& item,
                                     const MobileInventory::ItemSlot* second);
    // The workshop's look on a window the host opened: its style sheet and the class of its window.
    static void StyleWorkshopWindow(ui::Element& body);
    // A centred 38 × 38 icon over its caption.
    static ElementRef AddSpecialistIcon(ui::Element& parent, std::shared_ptr<const ui::Texture> icon,
                                        const std::string& caption);

private:
    Task<void> AwaitAttempt(Task<bool> sending, std::shared_ptr<EquipmentWorkshopAttempt> attempt);
    void Revalidate();
    bool Available(const std::optional<MobileInventory::ItemSlot>& item) const;
    std::int64_t Gold() const;

    MobileApp& app_;
};

}  // namespace quorvel
