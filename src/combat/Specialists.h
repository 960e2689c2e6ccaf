#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/GameMenuPanel.h"
#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "content/MobileInventory.h"

namespace quorvel {

class MobileApp;

// Specialist points and status, and the specialist upgrade and sealing windows.
class Specialists {
public:
    static constexpr std::size_t MaxTimedBonuses = 4;

    static constexpr std::int32_t FairyBox = 4194;
    static constexpr std::int32_t GoldItem = 1046;
    static constexpr std::int32_t CardMode = 0;
    static constexpr std::int32_t ImprovementMode = 20;
    static constexpr std::int32_t GambleMode = 21;
    static constexpr std::int32_t ClosingMode = -1;

    // The server's preview of the selected item.
    struct UpgradePreview {
        struct Material {
            std::int32_t Vnum = 0;
            std::int32_t Needed = 0;
            std::int32_t Held = 0;
            bool operator==(const Material&) const = default;
        };
        std::int32_t Id = 0;
        std::int32_t Icon = 0;
        std::int32_t Upgrade = 0;
        std::int32_t Level = 0;
        std::int32_t Success = 0;
        std::int32_t Destroy = 0;
        bool Ready = false;
        std::vector<Material> Materials;
        bool operator==(const UpgradePreview&) const = default;

        // An "sp_upgrade card" reply for that item; `equipment` for the improvement and gambling modes.
        static bool TryRead(const GamePacket& fields, const MobileInventory::ItemSlot& item, bool equipment,
                            UpgradePreview& preview);
    };

    explicit Specialists(MobileApp& app) : app_(app) {}

    // The specialist point pair of "sp".
    std::optional<std::pair<std::int32_t, std::int32_t>> specialistPoints;
    ElementRef specialistWindow;
    GameMenuPanel specialistPanel = GameMenuPanel::None;
    std::optional<MobileInventory::ItemSlot> specialistSelection;
    UpgradePreview specialistPreview;
    std::int32_t specialistMode = 0;
    std::int32_t specialistBoxSlot = 0;
    std::int32_t specialistBoxId = 0;
    std::int32_t cardId = 0;
    std::int32_t sealIconId = 0;
    std::int32_t unsealVnum = 0;
    bool specialistRequestPending = false;
    bool sealFairy = false;

    // The close hook of both windows.
    void CloseSpecialistWindow();
    void OpenSpecialistUpgrade(std::int32_t mode);
    void DrawSpecialistWindow();
    void DrawUpgradePreview(ui::Element& space, const MobileInventory::ItemSlot& item);
    void SelectSpecialistItem(const MobileInventory::ItemSlot& item);
    bool CanSelectSpecialistItem(const MobileInventory::ItemSlot& item) const;
    void CommitSpecialistAction(const std::string& packet, const std::optional<MobileInventory::ItemSlot>& selection);
    static bool ReadSealingItem(const GamePacket& fields, std::int32_t& slot, std::int32_t& vnum, std::int32_t& id,
                                std::int32_t& icon);
    bool HandleSpecialistResetQuestion(const GamePacket& fields);
    // The point totals ("sp") and the timed bonuses ("tbi") the character tab shows.
    void HandleSpecialistStatus(const GamePacket& fields);
    void HandleSpecialistWindowPacket(const GamePacket& fields);

private:
    void ReadSpecialistUpgrade(const GamePacket& fields);
    void ReadSpecialistSeal(const GamePacket& fields);
    void OpenSealingWindow(const GamePacket& fields, bool unseal);
    bool UpgradeWindowOpen() const { return specialistWindow && specialistPanel == GameMenuPanel::SpecialistUpgrade; }
    bool SealWindowOpen() const { return specialistWindow && specialistPanel == GameMenuPanel::SpecialistSeal; }
    void EndRequest() { specialistRequestPending = false; }

    MobileApp& app_;
};

}  // namespace quorvel
