#include "social/Community.h"

#include <algorithm>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/ScrollView.h"
#include "social/Family.h"

namespace quorvel {

void Community::CloseCommunity() {
    if (app_.game) app_.SendWindowPacket("cmsub 0");
    communityRaids.clear();
    communityFamilies.clear();
    communityGroups.clear();
    communityWindow.reset();
    communityControls.reset();
    communityRows.reset();
    discussionTab.reset();
    highlightedRaid = 0;
    app_.family->CloseFamilyApplication();
}

void Community::OpenCommunity(CommunityPage page, std::uint64_t raidId) {
    const ElementRef body = app_.gameWindows->OpenWindow(GameMenuPanel::Community, "Community", 575);
    if (!body) return;
    communityWindow = body;
    if (auto sheet = MobileUi::LoadStyleSheet(CommunityStyleSheet)) body->AddStyleSheet(std::move(sheet));
    body->AddClass("community-body");
    auto tabs = MobileUi::Element("actions community-tabs");
    constexpr std::pair<CommunityPage, const char*> Pages[] = {{CommunityPage::Raids, "Raids"},
                                                               {CommunityPage::Family, "Family"},
                                                               {CommunityPage::Groups, "Groups"},
                                                               {CommunityPage::Discussions, "Discussions"}};
    for (const auto& [tabPage, name] : Pages) {
        auto tab = MobileUi::Action(name, [this, page = tabPage] { SelectCommunityPage(page); });
        tab->SetName(std::string("community-tab-") + name);
        if (tabPage == CommunityPage::Discussions) discussionTab = tab;
        tabs->Add(std::move(tab));
    }
    body->Add(std::move(tabs));
    communityControls = MobileUi::Element("community-controls");
    body->Add(communityControls);
    auto rows = MobileApp::QuestScroll("community-rows");
    rows->AddClass("game-pane");
    communityRows = rows;
    body->Add(std::move(rows));
    highlightedRaid = raidId;
    SelectCommunityPage(page);
    app_.SendWindowPacket("cmsub 1");
}

void Community::SelectCommunityPage(CommunityPage page) {
    if (communityPage == CommunityPage::Discussions && page != CommunityPage::Discussions) {
        app_.family->CloseFamilyApplication();
    }
    communityPage = page;
    // The thread list is asked for again on every tap of its tab.
    if (page == CommunityPage::Discussions) app_.SendWindowPacket("cmtlist");
    // The listings' rows and controls are drawn from the listing packets, which come with the community rows.
}

void Community::HandleCommunityPacket(const GamePacket& fields) {
    if (fields.Is("cmnotify") && fields.Count() == 2) communityUnread = std::max(0, fields.Int(1));
}

}  // namespace quorvel
