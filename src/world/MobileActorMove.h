#pragma once

#include <cstdint>
#include <string_view>

#include "world/Cell.h"

namespace quorvel {

// A move or teleport of an actor from a raw "mv " / "tp " line.
struct MobileActorMove {
    std::int32_t Type = 0;
    std::int32_t Id = 0;
    Cell To;
    std::int32_t Speed = 0;
    bool Teleport = false;

    // The line's text after its three-character prefix. Moves are read with the actor presentation; until
    // then no line parses and every raw move is dropped.
    static bool TryRead(std::string_view rest, bool teleport, MobileActorMove& move) { return false; }
};

}  // namespace quorvel
