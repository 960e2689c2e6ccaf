#include "group/Arena.h"

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"

namespace quorvel {

void Arena::OpenFamilyArenaLobby() {
    if (!familyArenaLobby) return;
    app_.gameWindows->OpenWindow(GameMenuPanel::FamilyArenaLobby,
                                 MobileLanguage::Text("Family Arena", "Arène familiale"), 620);
}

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
