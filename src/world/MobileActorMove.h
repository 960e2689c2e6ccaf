#pragma once

#include <cstdint>
#include <string_view>

#include "world/Cell.h"

namespace quorvel {

// A move or teleport of an actor from a raw "mv " / "tp " line.
struct MobileActorMove {
    std::int32_t Type = 0;
    std::int32_t Id = 0;
    std::int32_t Speed = 0;
    ::quorvel::Cell Cell;
    bool Teleport = false;

    // The line's text after its three-character prefix: type, id, x and y as decimal integers (else false), then
    // for a move the speed (0 when absent or not a number); further fields are ignored.
    static bool TryRead(std::string_view payload, bool teleport, MobileActorMove& move);
};

}  // namespace quorvel
