#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The community window: raid, family and group listings and the discussions.
class Community {
public:
    enum class CommunityPage { Raids = 0, Families = 1, Groups = 2 };
    struct Listing {
        std::string Name;
        std::int32_t Block = 0;
    };

    explicit Community(MobileApp& app) : app_(app) {}

    std::map<std::uint64_t, Listing> communityRaids;
    std::map<std::int64_t, Listing> communityFamilies;
    std::map<std::int64_t, Listing> communityGroups;
    std::string recruitmentText;
    std::int32_t communityUnread = 0;
    ElementRef communityWindow;

    void CloseCommunity();
    void HandleCommunityPacket(const GamePacket& fields);
    void OpenCommunity() {}
    void OpenCommunity(CommunityPage page, std::uint64_t raidId) {}

private:
    MobileApp& app_;
};

}  // namespace quorvel
