#pragma once

#include <cstdint>

namespace quorvel {

class GamePacket;

// The character's two basic attacks: skill numbers, 0 when absent. Cast slot 0 is the primary, slot 1 the
// secondary attack.
struct MobileBasicAttacks {
    std::int32_t Primary = 0;
    std::int32_t Secondary = 0;

    // From fields 1 and 2 of the skill list; a secondary equal to the primary is none.
    static MobileBasicAttacks Read(const GamePacket& fields);
    std::int32_t ForCast(std::int32_t cast) const { return cast == 0 ? Primary : cast == 1 ? Secondary : 0; }
    friend bool operator==(const MobileBasicAttacks&, const MobileBasicAttacks&) = default;
};

}  // namespace quorvel
