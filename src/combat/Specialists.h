#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "app/GameMenuPanel.h"
#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "combat/Inspection.h"
#include "content/MobileInventory.h"

namespace quorvel {

class MobileApp;

// Specialist points and status, and the specialist upgrade and sealing windows.
class Specialists {
public:
    static constexpr std::size_t MaxTimedBonuses = 4;
    static constexpr std::size_t Branches = 4;
    static constexpr std::int32_t SpecialistPointCap = 410;
    static constexpr std::int32_t SpecialistResetPotion = 1366;
    static constexpr std::int32_t TopLevel = 100;
    // How long an allocation waits for the card's new details, and a reset for its question.
    static constexpr double AnswerSeconds = 3.5;
    static constexpr float BranchImageSize = 30;
    static constexpr std::string_view BranchArt = "Quorvel/Equipment/sp-branch-";

    // The card's points as the inspection of a worn specialist card shows them, with what the player is about to
    // add.
    struct SpecialistPointsPane {
        ElementRef View;
        quorvel::Inspection::InspectionRequest Inspection;
        std::int32_t Id = 0;
        std::int32_t Available = 0;
        std::array<std::int32_t, Branches> Points{};
        std::array<std::int32_t, Branches> Queued{};
        bool Expanded = false;
        bool Waiting = false;
        bool ResetRequested = false;
    };
    // One segment of a branch's level curve: up to maxPoints, the level is baseLevel plus a level per
    // pointsPerLevel points above offsetPoints.
    struct CurveSegment {
        std::int32_t MaxPoints;
        std::int32_t BaseLevel;
        std::int32_t OffsetPoints;
        std::int32_t PointsPerLevel;
    };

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
    std::shared_ptr<SpecialistPointsPane> specialistPointsPane;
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

    static std::int32_t SpecialistBranchLevel(std::size_t branch, std::int32_t points);
    // Points to add to reach the next level; 0 at the top.
    static std::int32_t SpecialistNextCost(std::size_t branch, std::int32_t current);

    void DrawSpecialistPoints(SpecialistPointsPane& pane);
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
    bool IsCurrent(const std::shared_ptr<SpecialistPointsPane>& pane) const;
    void ApplySpecialistPoints(const std::shared_ptr<SpecialistPointsPane>& pane);
    void ResetSpecialistPoints(const std::shared_ptr<SpecialistPointsPane>& pane);
    void ReadSpecialistUpgrade(const GamePacket& fields);
    void ReadSpecialistSeal(const GamePacket& fields);
    void OpenSealingWindow(const GamePacket& fields, bool unseal);
    bool UpgradeWindowOpen() const { return specialistWindow && specialistPanel == GameMenuPanel::SpecialistUpgrade; }
    bool SealWindowOpen() const { return specialistWindow && specialistPanel == GameMenuPanel::SpecialistSeal; }
    void EndRequest() { specialistRequestPending = false; }

    MobileApp& app_;
};

}  // namespace quorvel
