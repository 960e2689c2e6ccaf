#pragma once

#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The dialog that invites another player (party, family, friend, trade).
class PlayerInvitation {
public:
    explicit PlayerInvitation(MobileApp& app) : app_(app) {}

    ElementRef playerInvitation;

    void ClosePlayerInvitation();

private:
    MobileApp& app_;
};

}  // namespace quorvel
