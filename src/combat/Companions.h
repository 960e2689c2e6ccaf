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
    void FollowPlayerWithCompanions();
    void HandleCompanionControlPacket(const GamePacket& fields);
    void SelectControlledActors(std::int32_t companionId, bool all);
    void TrackCompanion(std::int32_t companionId, std::int32_t appearance);
    bool TryCommandCompanion(ui::Vec2 viewport);
    void UpdateCompanionControl(double now);

private:
    [[maybe_unused]] MobileApp& app_;
};

}  // namespace quorvel
