#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/GamePacket.h"
#include "app/UiRefs.h"

namespace quorvel::ui {
class Element;
class Texture;
}  // namespace quorvel::ui

namespace quorvel {

class MobileApp;

// The community window: raid, family and group listings with the player's own publishing controls, and the
// discussions with recruiting families.
class Community {
public:
    enum class CommunityPage { Raids = 0, Family = 1, Groups = 2, Discussions = 3 };
    static constexpr std::string_view CommunityStyleSheet = "Quorvel/MobileCommunity";
    static constexpr std::size_t PostLimit = 200;

    struct RaidListing {
        std::int32_t Seal = 0;
        std::string Name;
        std::string Leader;
        std::int32_t Count = 0;
        std::int32_t Capacity = 0;
        std::int32_t Min = 0;
        std::int32_t Max = 0;
        std::int32_t Block = 0;
        std::int32_t Revision = 0;
    };
    struct FamilyListing {
        std::string Name;
        std::int32_t Level = 0;
        std::int32_t Members = 0;
        std::int64_t Published = 0;
        std::string Officers;
        std::int32_t Block = 0;
        std::string Message;
    };
    struct GroupListing {
        std::string Leader;
        std::int32_t Activity = 0;
        std::int32_t Min = 0;
        std::int32_t Max = 0;
        std::int32_t Members = 0;
        std::int32_t Block = 0;
        std::string Message;
    };

    explicit Community(MobileApp& app) : app_(app) {}

    std::map<std::uint64_t, RaidListing> communityRaids;
    std::map<std::int32_t, FamilyListing> communityFamilies;
    std::map<std::int32_t, GroupListing> communityGroups;
    ElementRef communityWindow;
    ElementRef communityControls;
    ElementRef communityRows;
    CommunityPage communityPage = CommunityPage::Raids;
    // The raid to highlight; 0 for none.
    std::uint64_t highlightedRaid = 0;
    std::uint64_t ownRaid = 0;
    std::uint64_t viewedRaid = 0;
    std::int32_t communityRole = 0;
    std::int32_t communityUnread = 0;
    std::int32_t discussFamily = 0;
    bool raidPublished = false;
    bool groupPublished = false;
    bool familyPublished = false;
    bool canPublishGroup = false;
    std::string recruitmentText;
    ButtonRef discussionTab;

    static std::string Reason(std::span<const std::string_view> reasons, std::int32_t code);
    static std::string FamilyRecruitmentBlock(std::int32_t code);
    static std::shared_ptr<const ui::Texture> CommunityIcon(std::int32_t icon);
    // The officers of a family post: those of "level|name", each as "name Lv. level", joined with " · ".
    static std::string OfficerLine(std::span<const std::string> officers);

    void CloseCommunity();
    void HandleCommunityPacket(const GamePacket& fields);
    // The window on its raids page, nothing highlighted: the game menu's entry.
    void OpenCommunity() { OpenCommunity(CommunityPage::Raids, 0); }
    // The window on that page with that raid highlighted, subscribed to the listings while it is open.
    void OpenCommunity(CommunityPage page, std::uint64_t raidId);
    void SelectCommunityPage(CommunityPage page);
    void RefreshCommunityControls();
    void RefreshCommunityRows();
    ElementRef CommunityRow(const std::string& name, const std::string& description, const std::string& reason,
                            const std::string& action, bool available, std::function<void()> activate,
                            std::int32_t icon);
    void ShowCommunityRaidRoster(const RaidListing& raid, const GamePacket& fields);
    std::string DiscussionTitle() const;
    void OpenCommunityDiscussion(std::int64_t id);
    void ShowCommunityDiscussions();
    // The rows' content: what the rows scroll.
    ui::Element& CommunityList() const;

private:
    // Applies a listing packet; the page whose map changed, if any.
    std::optional<CommunityPage> ApplyListingPacket(const GamePacket& fields);
    void ShowRaidRows();
    void ShowFamilyRows();
    void ShowGroupRows();
    void ShowGroupControls(ui::Element& controls);

    MobileApp& app_;
};

}  // namespace quorvel
