#include "group/Raids.h"

#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "social/PlayerInvitation.h"

namespace quorvel {

bool Raids::HandleRaidPacket(const GamePacket& fields) {
    if (!fields.Is("dlgi") || fields.Count() <= 4 || fields[3] != "RAID_JOIN_REQUEST") return false;
    std::int32_t player = 0;
    if (!PlayerInvitation::TryPlayerInvitation(fields, "pjoin", 3, 4, player)) return false;
    app_.playerInvitation->ShowPlayerInvitation("Raid", MobileNotices::LocalizedNotice(fields, 3), fields[1],
                                                fields[2]);
    return true;
}

void Raids::ResetRaid() {
    raidActive = false;
    raidMembers.clear();
    raidMembership.clear();
    raidVitals.clear();
    raidCollapsed = false;
    raidObjective.clear();
    raidName.clear();
    raidIcon = 0;
}

}  // namespace quorvel
