#include "testserver/GameGathering.h"

#include <cmath>
#include <cstdlib>

#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"
#include "testserver/GameInventory.h"

namespace quorvel::testserver {
namespace {

constexpr float CellSize = 0.5f;

bool Beside(const WorldActor& at, std::pair<std::int32_t, std::int32_t> cell) {
    return std::abs(at.x - cell.first) <= 1 && std::abs(at.y - cell.second) <= 1;
}

}  // namespace

GameGathering::GameGathering(const GameWorld& world) : marker_{mapgen::FieldStumpX, mapgen::FieldStumpY} {
    // Named copies, not a structured binding: not every compiler this builds with captures bindings.
    const std::int32_t mx = marker_.first;
    const std::int32_t my = marker_.second;
    approach_ = world.NearestOpen(NodeMap, mx, my + 1, [mx, my](std::int32_t x, std::int32_t y) {
        return (x != mx || y != my) && std::abs(x - mx) <= 1 && std::abs(y - my) <= 1;
    });
}

std::string GameGathering::NodePacket(std::pair<std::int32_t, std::int32_t> marker) {
    // The pivot is where the map's stump node stands in the map model's own space, in thousandths of a unit: on
    // the ground at the marker cell's centre, x mirrored back (the map is shown with its x mirrored).
    const auto thousandths = [](float v) { return static_cast<std::int32_t>(std::lround(v * 1000)); };
    const float worldX = -(static_cast<float>(marker.first) + 0.5f) * CellSize;
    const float z = (static_cast<float>(marker.second) + 0.5f) * CellSize;
    return Text::Format("gather_node {0} {1} 1 -1 {2} {3} {4} {5} {6}", NodeMap, NodeId, thousandths(-worldX),
                        thousandths(mapgen::GroundHeight(NodeMap, worldX, z)), thousandths(z), marker.first,
                        marker.second);
}

std::vector<std::string> GameGathering::Answer(const GameWorld& world, GameInventory& inventory, std::int32_t playerId,
                                               const std::string& packet) {
    const auto at = world.Find(1, playerId);
    if (!at) return {};
    Gatherer& gatherer = gatherers_[playerId];
    std::vector<std::string> lines;
    if (gatherer.toldMap != at->mapId) {
        gatherer = {at->mapId, Step::None};
        // Every arrival forgets the node of the map before, so only the field needs telling.
        if (at->mapId == NodeMap) lines.push_back(NodePacket(marker_));
    }
    const bool onField = at->mapId == NodeMap;
    if (packet == Text::Format("gather {0}", NodeId) && onField) {
        gatherer.step = Step::Walking;
        lines.push_back(
            Text::Format("gather_walk {0} {1} {2} {3}", NodeMap, NodeId, approach_.first, approach_.second));
    } else if (packet == Text::Format("guri 5 1 {0} 0 3", playerId) && gatherer.step == Step::Gathering) {
        gatherer.step = Step::None;
        if (onField && Beside(*at, marker_)) {
            for (std::string& line : inventory.Give(playerId, Yield, 1)) lines.push_back(std::move(line));
        }
    }
    if (gatherer.step == Step::Walking && onField && at->x == approach_.first && at->y == approach_.second) {
        gatherer.step = Step::Gathering;
        lines.push_back(Text::Format("delay {0} 4 #guri^5^1^{1}^0^3", Milliseconds, playerId));
    }
    return lines;
}

}  // namespace quorvel::testserver
