#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "app/GamePacket.h"
#include "platform/ui/Geometry.h"
#include "world/Cell.h"

namespace quorvel {

class MobileApp;

// Gathering nodes: the node of the current map, the tap that asks to gather it, the walk to the cell the server
// names, and the deadline that keeps the approach alive until the gathering's timed action ends.
class Gathering {
public:
    struct Node {
        std::int32_t Id = 0;
        Cell Marker;
    };
    static constexpr double ReplySeconds = 4;
    static constexpr double WalkSeconds = 30;
    static constexpr double DelaySlackSeconds = 1;

    explicit Gathering(MobileApp& app) : app_(app) {}

    Node gatherNode;
    // The node of the pending request, 0 for none, and the real time until which the approach stands.
    std::int32_t gatherRequest = 0;
    double gatherDeadline = 0;
    // The walk route made for the approach; the movement's route while it is still the same one.
    std::optional<std::deque<Cell>> gatheringRoute;

    void HandleGatheringPacket(const GamePacket& fields);
    static bool TryGatherNode(const GamePacket& fields, std::int32_t& map, std::int32_t& id, glm::vec3& pivot,
                              Cell& marker);
    static bool TryGatherWalk(const GamePacket& fields, std::int32_t& map, std::int32_t& id, Cell& approach);
    static bool TryGatherCell(const GamePacket& fields, std::size_t offset, Cell& cell);
    bool TryGatheringTap(ui::Vec2 viewport);
    void WalkToGatheringNode(Cell target);
    void ApplyGatheringDelay(const std::string& packet, std::int32_t milliseconds, double startedAt);
    bool GatheringApproachActive() const;
    void CancelGatheringApproach();
    void ResetGathering();

private:
    void SetNode(std::int32_t id, Cell marker, std::optional<glm::vec3> pivot);
    // Damage to the player: "dm 1 {own id} {amount}" or an "su" on the player.
    bool HitsPlayer(const GamePacket& fields) const;

    MobileApp& app_;
};

}  // namespace quorvel
