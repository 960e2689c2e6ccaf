#include "combat/Buffs.h"

namespace quorvel {

void Buffs::BuildBuffHud(const ElementRef& column) {}

void Buffs::HandleBuffPacket(const GamePacket& fields) {
    if (fields.Is("at") || fields.Is("c_map") || fields.Is("mapout")) {
        timedBuffs.clear();
        staticBonuses.clear();
    }
}

void Buffs::ResetBuffHud() {
    timedBuffs.clear();
    staticBonuses.clear();
    buffStrip.reset();
    bonusStrip.reset();
}

}  // namespace quorvel
