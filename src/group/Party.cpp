#include "group/Party.h"

#include "app/MobileApp.h"
#include "app/MobileLanguage.h"

namespace quorvel {

bool Party::HandlePartyInvitePacket(const GamePacket& fields) {
    if (!fields.Is("dlgi") || fields.Count() <= 4) return false;
    if (fields[3] != "PARTY_JOIN_REQUEST" && fields[3] != "PARTY_JOIN_EXISTING_REQUEST") return false;
    std::int32_t player = 0;
    if (!PlayerInvitation::TryPlayerInvitation(fields, "pjoin", 3, 4, player)) return false;
    app_.playerInvitation.ShowPlayerInvitation(MobileLanguage::Text("Party", "Groupe"),
                                               MobileNotices::LocalizedNotice(fields, 3), fields[1], fields[2]);
    return true;
}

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
