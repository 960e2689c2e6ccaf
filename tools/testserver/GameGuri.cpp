/*
 * Runs two-step moves for a character: Start records a pending action and returns the prompt to
 * send, and Answer checks the reply against that record and moves the character in the world. The
 * record, one per player id, keeps the map, the starting cell and the start time, and the second
 * step is judged by these. An answer without a record gets an empty outcome, so Start has to come
 * first.
 */
#include "testserver/GameGuri.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

// The client sends the reply when its own clock says the delay is over; the two clocks may differ by a frame.
constexpr double DelaySlack = 0.25;

}  // namespace

bool GameGuri::InBlinkReach(std::int32_t dx, std::int32_t dy, std::int32_t radius) {
    dx = std::abs(dx);
    dy = std::abs(dy);
    // With radius 5 the diagonal limit is ceil(3.54) = 4, so (4, 4) is in reach although 16 + 16 =
    // 32 exceeds 25; off the diagonal (4, 3) just fits and (5, 1) does not.
    if (dx == dy) return dx <= static_cast<std::int32_t>(std::ceil(radius / 1.4142135));
    return dx * dx + dy * dy <= radius * radius;
}

std::optional<std::string> GameGuri::Start(const GameWorld& world, const WorldActor& at, const std::string& command) {
    const std::vector<std::string> fields = Text::SplitFields(command);
    if (fields.size() == 1 && fields[0] == "blink") {
        // Overwrites the record of an earlier start, so only the latest action can be answered.
        pending_[at.id] = {true, at.mapId, at.x, at.y, 0, 0, world.Now()};
        return Text::Format("guri 1 {0} 0", BlinkRadius);
    }
    if (fields.size() == 3 && fields[0] == "teleport") {
        const auto x = Text::TryParseInt(fields[1]), y = Text::TryParseInt(fields[2]);
        if (!x || !y || !world.Walkable(at.mapId, *x, *y)) return std::nullopt;
        pending_[at.id] = {false, at.mapId, at.x, at.y, *x, *y, world.Now()};
        return Text::Format("delay {0} 1 #guri^710^{1}^{2}^{3}", TeleportMilliseconds, *x, *y, Waypoint);
    }
    return std::nullopt;
}

GameGuri::Outcome GameGuri::Answer(GameWorld& world, std::int32_t playerId, const std::string& packet) {
    const std::vector<std::string> fields = Text::SplitFields(packet);
    // "guri 2" only acknowledges the delay; the action goes on.
    if (fields.size() < 2 || fields[0] != "guri" || (fields[1] != "1" && fields[1] != "710")) return {};
    const auto found = pending_.find(playerId);
    if (found == pending_.end()) return {};
    const Pending action = found->second;
    // The record goes before the checks below, so a refused answer can't be retried without a new
    // start.
    pending_.erase(found);
    const auto at = world.Find(1, playerId);
    if (!at || at->mapId != action.mapId) return {};
    const auto number = [&fields](std::size_t i) { return Text::TryParseInt(fields[i]); };
    if (action.blink && fields[1] == "1" && fields.size() == 5) {
        const auto map = number(2), x = number(3), y = number(4);
        if (map != action.mapId || !x || !y || !world.Walkable(action.mapId, *x, *y) ||
            !InBlinkReach(*x - action.fromX, *y - action.fromY, BlinkRadius)) {
            return {};
        }
        world.Place(playerId, action.mapId, *x, *y);
        const std::string glide = Text::Format("guri 3 1 {0} {1} {2} 3 {3} 0 -1 0", playerId, *x, *y, GlideTenths);
        return {{glide}, {glide}};
    }
    const std::string reply = Text::Format("guri 710 {0} {1} {2}", action.toX, action.toY, Waypoint);
    // Times are in seconds: 5000 / 1000.0 gives 5, and with the slack an answer 4.75 s after the
    // start already passes.
    if (!action.blink && packet == reply && at->x == action.fromX && at->y == action.fromY &&
        world.Now() + DelaySlack >= action.startedAt + TeleportMilliseconds / 1000.0) {
        world.Place(playerId, action.mapId, action.toX, action.toY);
        return {{Text::Format("tp 1 {0} {1} {2}", playerId, action.toX, action.toY)}, {}};
    }
    return {};
}

}  // namespace quorvel::testserver
