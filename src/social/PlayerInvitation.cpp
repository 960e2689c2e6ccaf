#include "social/PlayerInvitation.h"

namespace quorvel {

void PlayerInvitation::ClosePlayerInvitation() {
    playerInvitation.reset();
}

}  // namespace quorvel
