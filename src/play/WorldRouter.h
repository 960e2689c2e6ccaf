#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"

namespace quorvel {

class MobileApp;

// The world stage of packet routing: every packet the first stage does not keep is fanned out, while the player
// is entering or in the world, to the window stage and the world handlers in a fixed order; then the router's
// own headers act (world entry, spawns and removals, attacks, cooldowns, conditions, rest, quicklist, story
// scenes, a lobby refusal) and world audio hears every packet received in the world last. Main thread only.
class WorldRouter {
public:
    // Whether a step's handlers are offered the packet, read at the moment the step begins (a handler of an
    // earlier step may have changed the flags).
    enum class Gate { Entering, EnteringNotInWorld, EnteringOrInWorld, InWorld, Always };
    // A handler returns true when the packet's routing ends with it.
    using Handler = bool (*)(MobileApp& app, const GamePacket& fields);
    struct Route {
        std::string_view name;
        Handler handle;
    };
    struct Step {
        Gate gate;
        std::vector<Route> routes;
    };

    static constexpr std::int32_t DefaultDirection = 2;
    static constexpr double StrikeNumberDelay = 0.32;

    explicit WorldRouter(MobileApp& app) : app_(app) {}

    // The steps of the fan-out, in order.
    static const std::vector<Step>& Steps();
    // Offers the packet to the steps in order until a handler ends its routing.
    static void Route(MobileApp& app, const GamePacket& fields, const std::vector<Step>& steps);
    static bool Open(const MobileApp& app, Gate gate);

    void HandleWorldPacket(const GamePacket& fields) { Route(app_, fields, Steps()); }
    // The router's own headers; true when the packet's routing ends here.
    bool HandleOwnHeader(const GamePacket& fields);
    // Places the character of an "in 1" packet: the local player's look and rest, or another player's actor.
    void PlaceWorldPlayer(const GamePacket& fields);

private:
    void EnterWorld(const GamePacket& fields);
    void PlaceActor(const GamePacket& fields);
    void ShowStrikeNumber(const GamePacket& fields);
    void ReadCooldown(const GamePacket& fields);
    void ReadCondition(const GamePacket& fields);
    void RefuseInLobby();

    MobileApp& app_;
};

}  // namespace quorvel
