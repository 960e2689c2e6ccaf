#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The dialog that invites another player (party, family, friend, trade).
class PlayerInvitation {
public:
    explicit PlayerInvitation(MobileApp& app) : app_(app) {}

    ElementRef playerInvitation;

    // Fields 1 and 2 are the accept and decline commands "#packet^code^player" of the same inviting player.
    static bool TryPlayerInvitation(const GamePacket& fields, std::string_view packet, std::int32_t accept,
                                    std::int32_t decline, std::int32_t& player);
    // The invitation window over the game page; nothing before the page exists.
    void ShowPlayerInvitation(const std::string& title, const std::string& text, const std::string& accept,
                              const std::string& decline);
    void ClosePlayerInvitation();

private:
    MobileApp& app_;
};

}  // namespace quorvel
