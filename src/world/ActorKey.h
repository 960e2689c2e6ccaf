#pragma once

#include <compare>
#include <cstdint>

namespace quorvel {

// An actor of the world: type 1 player, 2 NPC or companion, 3 monster, and its id.
struct ActorKey {
    std::int32_t type = 0;
    std::int32_t id = 0;
    friend auto operator<=>(const ActorKey&, const ActorKey&) = default;
};

}  // namespace quorvel
