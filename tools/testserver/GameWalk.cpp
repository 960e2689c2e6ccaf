// The walking part of the stand-in's world: the server's check of every "walk" and the monsters' wandering.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

constexpr double Diagonal = 1.4142135623730951;
// A client batches a straight run of at most max(1, speed / 3) cells, and never less than one step.
constexpr double BatchSpeedDivisor = 3;
constexpr double BatchTolerance = 0.0001;
constexpr double MinWanderSeconds = 1.5;
constexpr double MaxWanderSeconds = 4;

constexpr std::array<std::pair<std::int32_t, std::int32_t>, 8> Steps{
    {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

double StepSeconds(double length, std::int32_t speed) {
    return length * 2.5 / speed;
}

}  // namespace

void GameWorld::SetClock(const Clock* clock) {
    const std::lock_guard lock(mutex_);
    clock_ = clock ? clock : &steady_;
}

bool GameWorld::CanStep(std::int32_t mapId, Spot from, std::int32_t dx, std::int32_t dy) const {
    const std::int32_t x = from.first + dx, y = from.second + dy;
    if (!Walkable(mapId, x, y)) return false;
    // A diagonal step may not cut a corner: one of its side cells is open.
    return dx == 0 || dy == 0 || Walkable(mapId, x, from.second) || Walkable(mapId, from.first, y);
}

void GameWorld::HearMap(const WorldActor& player) {
    auto& heard = heard_[player.id];
    heard.clear();
    for (const WorldActor& actor : MapOf(player.mapId)->residents) heard[{actor.type, actor.id}] = {actor.x, actor.y};
    for (const auto& [id, other] : players_) {
        if (id != player.id && other.mapId == player.mapId && present_.contains(id))
            heard[{1, id}] = {other.x, other.y};
    }
    walkReadyAt_.erase(player.id);
}

std::vector<std::string> GameWorld::Walk(std::int32_t playerId, const std::string& packet) {
    const auto fields = Text::SplitFields(packet);
    if (fields.size() != 5 || fields[0] != "walk") return {};
    const std::lock_guard lock(mutex_);
    const auto found = players_.find(playerId);
    if (found == players_.end() || !present_.contains(playerId)) return {};
    WorldActor& player = found->second;
    const auto x = Text::TryParseInt(fields[1]);
    const auto y = Text::TryParseInt(fields[2]);
    if (!x || !y) return {};

    const double now = Now();
    const auto correct = [&] {
        walkReadyAt_[playerId] = now;
        return std::vector<std::string>{Text::Format("tp 1 {0} {1} {2}", playerId, player.x, player.y)};
    };
    const std::int64_t dx = std::int64_t{*x} - player.x;
    const std::int64_t dy = std::int64_t{*y} - player.y;
    if (dx == 0 && dy == 0) return {};
    // The client reports one straight or diagonal run at a time.
    if (dx != 0 && dy != 0 && std::llabs(dx) != std::llabs(dy)) return correct();
    const std::int64_t cells = std::max(std::llabs(dx), std::llabs(dy));
    const double length = static_cast<double>(cells) * (dx != 0 && dy != 0 ? Diagonal : 1.0);
    const double batch = std::max({1.0, PlayerSpeed / BatchSpeedDivisor, Diagonal});
    if (length > batch + BatchTolerance) return correct();

    const auto sx = static_cast<std::int32_t>((dx > 0) - (dx < 0));
    const auto sy = static_cast<std::int32_t>((dy > 0) - (dy < 0));
    Spot at{player.x, player.y};
    for (std::int64_t i = 0; i < cells; ++i) {
        if (!CanStep(player.mapId, at, sx, sy)) return correct();
        at = {at.first + sx, at.second + sy};
    }

    // The run could have begun when the last accepted one ended, or just now when the character stood still.
    const double seconds = StepSeconds(length, PlayerSpeed);
    const auto ready = walkReadyAt_.find(playerId);
    const double start = std::max(ready == walkReadyAt_.end() ? now - seconds : ready->second, now - seconds);
    if (start + seconds > now + WalkTolerance) return correct();
    walkReadyAt_[playerId] = start + seconds;
    player.x = at.first;
    player.y = at.second;
    return {};
}

void GameWorld::Wander(MapState& state, double now) {
    for (WorldActor& monster : state.residents) {
        if (monster.type != 3) continue;
        auto [found, added] = wanderers_.try_emplace(monster.id);
        Wanderer& wanderer = found->second;
        if (added) {
            wanderer.home = {monster.x, monster.y};
            wanderer.random.seed(static_cast<std::uint32_t>(monster.id));
        }
        const auto pause = [&wanderer] {
            return std::uniform_real_distribution<double>(MinWanderSeconds, MaxWanderSeconds)(wanderer.random);
        };
        if (wanderer.nextStepAt < 0) wanderer.nextStepAt = now + pause();
        if (now < wanderer.nextStepAt) continue;
        // A clock that jumped far ahead makes one step, not every step it skipped.
        wanderer.nextStepAt = now + pause();
        const auto [sx, sy] = Steps[std::uniform_int_distribution<std::size_t>(0, Steps.size() - 1)(wanderer.random)];
        const Spot at{monster.x + sx, monster.y + sy};
        const bool nearHome = std::abs(at.first - wanderer.home.first) <= WanderRadius &&
                              std::abs(at.second - wanderer.home.second) <= WanderRadius;
        const auto clear = clear_.find(monster.mapId);
        const bool keptClear = clear != clear_.end() && std::ranges::find(clear->second, at) != clear->second.end();
        if (!nearHome || keptClear || !CanStep(monster.mapId, {monster.x, monster.y}, sx, sy)) continue;
        monster.x = at.first;
        monster.y = at.second;
    }
}

std::vector<std::string> GameWorld::TakeMoves(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    const auto found = players_.find(playerId);
    const auto heard = heard_.find(playerId);
    if (found == players_.end() || !present_.contains(playerId) || heard == heard_.end()) return {};
    const auto map = maps_.find(found->second.mapId);
    if (map == maps_.end()) return {};
    Revive(map->second, Now());
    Wander(map->second, Now());

    std::vector<std::string> moves;
    for (const WorldActor& resident : map->second.residents) {
        // A monster that stood again after its fall is new to the client.
        if (heard->second.try_emplace({resident.type, resident.id}, Spot{resident.x, resident.y}).second) {
            moves.push_back(SpawnPacket(resident));
        }
    }
    const auto onThisMap = [&](std::int32_t id) {
        const auto other = players_.find(id);
        return id != playerId && other != players_.end() && other->second.mapId == found->second.mapId &&
               present_.contains(id);
    };
    // Characters who came onto the map since are shown; those who left it (through a portal, or their connection
    // ended) go.
    for (const auto& [id, other] : players_) {
        if (onThisMap(id) && heard->second.try_emplace({1, id}, Spot{other.x, other.y}).second) {
            moves.push_back(SpawnPacket(other, &present_.at(id)));
        }
    }
    for (auto at = heard->second.begin(); at != heard->second.end();) {
        if (at->first.first != 1 || onThisMap(at->first.second)) {
            ++at;
            continue;
        }
        moves.push_back(Text::Format("out 1 {0}", at->first.second));
        at = heard->second.erase(at);
    }
    const auto tell = [&](const WorldActor& actor, std::int32_t speed) {
        const auto known = heard->second.find({actor.type, actor.id});
        // An actor the client was never shown stays unknown to it.
        if (known == heard->second.end() || known->second == Spot{actor.x, actor.y}) return;
        known->second = {actor.x, actor.y};
        moves.push_back(Text::Format("mv {0} {1} {2} {3} {4}", actor.type, actor.id, actor.x, actor.y, speed));
    };
    for (const WorldActor& actor : map->second.residents) tell(actor, MonsterSpeed);
    for (const auto& [id, other] : players_) {
        if (id != playerId && other.mapId == found->second.mapId && present_.contains(id)) tell(other, PlayerSpeed);
    }
    return moves;
}

}  // namespace quorvel::testserver
