#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel {

class MobileApp;

// The community window: raid, family and group listings and the discussions.
class Community {
public:
    enum class CommunityPage { Raids = 0, Family = 1, Groups = 2, Discussions = 3 };
    static constexpr std::string_view CommunityStyleSheet = "Quorvel/MobileCommunity";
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
    CommunityPage communityPage = CommunityPage::Raids;
    // The raid to highlight; 0 for none.
    std::uint64_t highlightedRaid = 0;
    ElementRef communityWindow;
    ElementRef communityControls;
    ElementRef communityRows;
    ButtonRef discussionTab;

    void CloseCommunity();
    void HandleCommunityPacket(const GamePacket& fields);
    // The window on its raids page, nothing highlighted: the game menu's entry.
    void OpenCommunity() { OpenCommunity(CommunityPage::Raids, 0); }
    // The window on that page with that raid highlighted, subscribed to the listings while it is open.
    void OpenCommunity(CommunityPage page, std::uint64_t raidId);
    void SelectCommunityPage(CommunityPage page);

private:
    MobileApp& app_;
};

}  // namespace quorvel
