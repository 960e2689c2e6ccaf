#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "app/GamePacket.h"
#include "app/UiRefs.h"
#include "combat/Inspection.h"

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
    // One piece of a branch's level curve: up to maxPoints, the level is baseLevel plus a level per
    // pointsPerLevel points above offsetPoints.
    struct CurveSegment {
        std::int32_t MaxPoints;
        std::int32_t BaseLevel;
        std::int32_t OffsetPoints;
        std::int32_t PointsPerLevel;
    };

    explicit Specialists(MobileApp& app) : app_(app) {}

    // The specialist point pair of "sp".
    std::optional<std::pair<std::int32_t, std::int32_t>> specialistPoints;
    std::shared_ptr<SpecialistPointsPane> specialistPointsPane;
    ElementRef specialistWindow;

    static std::int32_t SpecialistBranchLevel(std::size_t branch, std::int32_t points);
    // Points to add to reach the next level; 0 at the top.
    static std::int32_t SpecialistNextCost(std::size_t branch, std::int32_t current);

    void CloseSpecialistWindow();
    void DrawSpecialistPoints(SpecialistPointsPane& pane);
    bool HandleSpecialistResetQuestion(const GamePacket& fields);
    // The point totals ("sp") and the timed bonuses ("tbi") the character tab shows.
    void HandleSpecialistStatus(const GamePacket& fields);
    void HandleSpecialistWindowPacket(const GamePacket& fields);

private:
    bool IsCurrent(const std::shared_ptr<SpecialistPointsPane>& pane) const;
    void ApplySpecialistPoints(const std::shared_ptr<SpecialistPointsPane>& pane);
    void ResetSpecialistPoints(const std::shared_ptr<SpecialistPointsPane>& pane);

    MobileApp& app_;
};

}  // namespace quorvel
