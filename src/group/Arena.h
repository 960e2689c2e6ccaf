#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// Duels and the family arena, with their HUDs and result screens.
class Arena {
public:
    struct DuelMatch {
        std::int32_t Id = 0;
        std::string Title;
    };
    struct FamilyArenaLobby {
        std::vector<std::string> Families;
    };

    explicit Arena(MobileApp& app) : app_(app) {}

    std::vector<DuelMatch> duelMatches;
    std::int32_t duelMode = 0;
    bool arenaReady = false;
    double arenaExitRetryAt = 0;
    std::optional<FamilyArenaLobby> familyArenaLobby;
    double familyArenaEndsAt = 0;
    ElementRef duelHud;

    void BuildArenaHud(const ElementRef& page) {}
    void HandleDuelPacket(const GamePacket& fields) {}
    // The duel window; nothing before duels exist.
    void OpenDuel() {}
    void HandleFamilyArenaPacket(const GamePacket& fields) {}
    // The lobby's window while a lobby is known; its families come with the lobby packets.
    void OpenFamilyArenaLobby();
    void ResetArena();
    void UpdateArenaHud(double now) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
