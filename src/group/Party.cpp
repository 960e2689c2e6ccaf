#include "group/Party.h"

namespace quorvel {

void Party::ResetPartyControls() {
    ownPartyId = 0;
    ownPartyMembers.clear();
    pingRaidMembers.clear();
    partyControls.reset();
}

void Party::ResetPartyHud() {
    partyMembers = {};
    partyHud.reset();
}

}  // namespace quorvel
