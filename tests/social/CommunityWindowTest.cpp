/*
 * Walks one community window through its life: opening on a chosen page, switching tabs, tapping
 * the same tab twice and closing. The list of sent packets is cleared once, before opening, and
 * then grows, so each comparison covers the whole exchange so far. Two lambdas fill and check the
 * open discussion held by the family object, since both leaving its page and closing the window
 * must reset it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "social/Community.h"
#include "social/Family.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

TEST(CommunityWindow, OpensSubscribedWithItsFourPagesAndUnsubscribesOnClose) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld();
    const ElementRef page = MobileUi::Element("hud");
    app.AttachGameMenu(page);
    connection.sent.clear();

    // The raid id does not fit in 32 bits, so a narrower type anywhere on its way to
    // highlightedRaid would fail the check below.
    app.community->OpenCommunity(Community::CommunityPage::Discussions, 900000000001ull);
    ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::Community);
    const ElementRef overlay = app.gameWindows->Overlay();
    EXPECT_EQ(overlay->Query<ui::Label>({}, "window-title")->Text(), "Community");
    Texts tabs;
    for (auto* tab : overlay->Query({}, "community-tabs")->QueryAll<ui::Button>()) tabs.push_back(tab->Name());
    EXPECT_EQ(tabs, (Texts{"community-tab-Raids", "community-tab-Family", "community-tab-Groups",
                           "community-tab-Discussions"}));
    EXPECT_EQ(app.community->discussionTab->Name(), "community-tab-Discussions");
    EXPECT_EQ(app.community->highlightedRaid, 900000000001ull);
    // The page's own request goes out before the subscription.
    EXPECT_EQ(connection.sent, (Texts{"cmtlist", "cmsub 1"}));

    // Leaving the discussions closes the open one with its messages and draft; every tap on their tab asks for
    // the threads again.
    const auto openDiscussion = [&app] {
        // Sets the state directly instead of through packets; thread, messages and draft have to
        // be reset together, or a later thread would start with leftovers.
        app.family->familyApplication = 4;
        app.family->applicationMessages[11] = {"Oak", "Welcome"};
        app.family->applicationDraft = "Thanks";
    };
    const auto expectClosed = [&app](const char* by) {
        EXPECT_EQ(app.family->familyApplication, 0) << by;
        EXPECT_TRUE(app.family->applicationMessages.empty()) << by;
        EXPECT_EQ(app.family->applicationDraft, "") << by;
    };
    openDiscussion();
    ui::ClickEvent click;
    // Only the tab of the page shown is marked.
    const auto marked = [&overlay] {
        Texts names;
        for (auto* tab : overlay->Query({}, "community-tabs")->QueryAll<ui::Button>()) {
            if (tab->HasClass("quest-selected")) names.push_back(tab->Name());
        }
        return names;
    };
    EXPECT_EQ(marked(), Texts{"community-tab-Discussions"});
    // No step runs in this test, so the page, the mark and the reset must all be finished when
    // SendEvent returns.
    overlay->Query<ui::Button>("community-tab-Groups")->SendEvent(click);
    EXPECT_EQ(app.community->communityPage, Community::CommunityPage::Groups);
    EXPECT_EQ(marked(), Texts{"community-tab-Groups"});
    expectClosed("leaving the page");
    overlay->Query<ui::Button>("community-tab-Discussions")->SendEvent(click);
    overlay->Query<ui::Button>("community-tab-Discussions")->SendEvent(click);
    // The two taps on Discussions add two requests, the second although the page was already
    // shown, while the tap on Groups adds none.
    EXPECT_EQ(connection.sent, (Texts{"cmtlist", "cmsub 1", "cmtlist", "cmtlist"}));

    // Filled again because the tab switch has already emptied it; otherwise the check after
    // closing would pass without proving anything.
    openDiscussion();
    app.gameWindows->Close();
    expectClosed("closing the window");
    EXPECT_EQ(connection.sent.back(), "cmsub 0");
    // The references into the closed window are let go, so code running later can test them before
    // drawing.
    EXPECT_FALSE(app.community->communityRows);
    EXPECT_FALSE(app.community->discussionTab);
    EXPECT_EQ(app.community->highlightedRaid, 0u);
    EXPECT_EQ(app.community->communityPage, Community::CommunityPage::Discussions) << "the page is kept";
}

}  // namespace
}  // namespace quorvel
