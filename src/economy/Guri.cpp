#include "economy/Guri.h"

namespace quorvel {

void Guri::ResetGuriActions() {
    guriTeleportExpires = 0;
    guriRadius = 0;
    guriCastSkill = 0;
    guriDelayPending = false;
    guriProgress.clear();
}

}  // namespace quorvel
