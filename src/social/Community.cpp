#include "social/Community.h"

#include <algorithm>

#include "app/MobileApp.h"

namespace quorvel {

void Community::CloseCommunity() {
    if (app_.game) app_.SendWindowPacket("cmsub 0");
    communityRaids.clear();
    communityFamilies.clear();
    communityGroups.clear();
    communityWindow.reset();
    app_.family.CloseFamilyApplication();
}

void Community::HandleCommunityPacket(const GamePacket& fields) {
    if (fields.Is("cmnotify") && fields.Count() == 2) communityUnread = std::max(0, fields.Int(1));
}

}  // namespace quorvel
