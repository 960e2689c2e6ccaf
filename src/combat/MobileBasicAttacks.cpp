/*
 * Turns skill list fields into the attack pair; without a positive primary both stay 0.
 */
#include "combat/MobileBasicAttacks.h"

#include "app/GamePacket.h"

namespace quorvel {

MobileBasicAttacks MobileBasicAttacks::Read(const GamePacket& fields) {
    const auto primary = fields.TryInt(1);
    if (fields.Count() < 2 || !primary || *primary <= 0) return {};
    if (fields.Count() < 3) return {*primary, 0};
    const auto secondary = fields.TryInt(2);
    // Fields 240 and 240 give {240, 0}; 240 and 241 give both.
    if (secondary && *secondary > 0) return {*primary, *secondary == *primary ? 0 : *secondary};
    return {*primary, 0};
}

}  // namespace quorvel
