#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "mapgen/MapGenerator.h"
#include "testserver/GameWorld.h"

// The game server's gathering, for the stand-in's channel endpoint: the field's ember stump (its model is part of
// the field's, made by mapgen) gives embers.
// A character on the field is told the node once it arrives; "gather" sends it to the cell beside the node, where
// the gathering's timed action starts, and the action's reply puts the ember in its bags.
namespace quorvel::testserver {

class GameInventory;

class GameGathering {
public:
    static constexpr std::int32_t NodeId = mapgen::FieldStumpNode;
    static constexpr std::int32_t NodeMap = 1;
    // What a gathering gives, and how long it takes.
    static constexpr std::int32_t Yield = 2003;
    static constexpr std::int32_t Milliseconds = 3000;

    explicit GameGathering(const GameWorld& world);

    // The node's marker cell and the open cell beside it the character gathers from.
    std::pair<std::int32_t, std::int32_t> Marker() const { return marker_; }
    std::pair<std::int32_t, std::int32_t> Approach() const { return approach_; }
    // The field's node packet.
    static std::string NodePacket(std::pair<std::int32_t, std::int32_t> marker);

    // After every packet of a character: the node when it has come onto the field since the last call, the
    // timed action once it stands beside the node it asked for, and for "gather" and the action's reply their
    // answers (the walk to the node, the ember given to the bags).
    std::vector<std::string> Answer(const GameWorld& world, GameInventory& inventory, std::int32_t playerId,
                                    const std::string& packet);

private:
    enum class Step { None, Walking, Gathering };
    struct Gatherer {
        std::int32_t toldMap = 0;
        Step step = Step::None;
    };

    std::pair<std::int32_t, std::int32_t> marker_;
    std::pair<std::int32_t, std::int32_t> approach_;
    std::map<std::int32_t, Gatherer> gatherers_;  // by player id
};

}  // namespace quorvel::testserver
