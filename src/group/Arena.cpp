#include "group/Arena.h"

namespace quorvel {

void Arena::ResetArena() {
    duelMode = 0;
    arenaReady = false;
    arenaExitRetryAt = 0;
    duelMatches.clear();
    duelHud.reset();
    familyArenaLobby.reset();
    familyArenaEndsAt = 0;
}

}  // namespace quorvel
