#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "app/GamePacket.h"
#include "platform/ui/Geometry.h"
#include "world/Cell.h"

namespace quorvel {

class MobileApp;

// The player's own companions that the client drives: control grants, modes, routes, batched moves and attacks.
class Companions {
public:
    enum class CompanionMode { Defend = 0, Stay = 1, Move = 2, Attack = 3 };

    struct ControlledCompanion {
        std::int32_t Range = 1;
        std::int32_t Speed = 0;
        std::int32_t Target = 0;
        bool Granted = false;
        bool ConditionKnown = false;
        bool AttackBlocked = false;
        bool MovementBlocked = false;
        bool NoLoyalty = false;
        bool AttackRequested = false;
        bool AssistingPlayer = false;
        double NextMoveAt = 0;
        double NextAttackAt = 0;
        double NextRouteAt = 0;
        Cell RouteGoal;
        std::optional<std::deque<Cell>> Route;
        CompanionMode Mode = CompanionMode::Defend;
        Cell CommandCell;
        double NextTargetScanAt = 0;
    };
    struct CompanionMove {
        std::int32_t Id = 0;
        Cell To;
    };
    struct CompanionAttack {
        std::int32_t Id = 0;
        std::int32_t Target = 0;
    };
    static constexpr std::size_t BatchCapacity = 2;
    static constexpr double CompanionBasicCooldown = 1.0;
    // Path searches and Attack-mode target scans of one companion are this far apart at least.
    static constexpr double RouteSeconds = 0.25;
    static constexpr float TargetScanCells = 6;

    explicit Companions(MobileApp& app) : app_(app) {
        companionMoves.reserve(BatchCapacity);
        companionAttacks.reserve(BatchCapacity);
    }

    std::map<std::int32_t, ControlledCompanion> controlledCompanions;
    std::vector<CompanionMove> companionMoves;
    std::vector<CompanionAttack> companionAttacks;
    std::optional<std::pair<std::int32_t, CompanionMode>> companionCommand;

    // The companions defending the player take on the monster the player attacks.
    void AssistPlayerWithCompanions(std::int32_t monster);
    // How far a companion of that creature number attacks, in cells: at least 1.
    std::int32_t CompanionAttackRange(std::int32_t vnum) const;
    void FollowPlayerWithCompanions();
    void HandleCompanionControlPacket(const GamePacket& fields);
    void SelectControlledActors(std::int32_t companionId, bool all);
    // Move and Attack wait for the player's tap; Defend and Stay take effect at once.
    void SetCompanionMode(std::int32_t id, CompanionMode mode);
    void TrackCompanion(std::int32_t companionId, std::int32_t appearance);
    bool TryCommandCompanion(ui::Vec2 viewport);
    // One step of every driven companion, the steps and attacks of all of them sent in one batch each.
    void UpdateCompanionControl(double now);

private:
    void UpdateCompanionCombat(const GamePacket& fields, double now);
    void MoveCompanionToward(std::int32_t id, ControlledCompanion& companion, Cell from, Cell goal, std::int32_t range,
                             double now);

    MobileApp& app_;
};

}  // namespace quorvel
