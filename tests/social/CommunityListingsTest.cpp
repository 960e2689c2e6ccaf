/*
 * Feeds server packets into an open community window and checks the labels it draws, the state it
 * stores and the commands it sends back. The fixture enters the world, opens the window on a HUD
 * page and then empties the record of sent packets, so a test starts with a blank record. Receive,
 * Click and SelectPage each run a step afterwards, and Titles reads the rows back as plain text.
 * The record keeps growing unless a test clears it, so several checks filter it by prefix.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "social/Community.h"
#include "social/Family.h"
#include "support/HeadlessApp.h"
#include "support/UiQueries.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// The community window open on a player's HUD, its packets through a recording connection.
class CommunityListingsTest : public testing::Test {
protected:
    // The discussion test relies on this id: its thread names 77 as the applicant, which makes the
    // player the one who applied.
    CommunityListingsTest() : connection(&headless.EnterWorld(77)) {
        const ElementRef page = MobileUi::Element("hud");
        headless.App().panel->Root().Add(page);
        headless.App().AttachGameMenu(page);
        C().OpenCommunity();
        connection->sent.clear();
    }

    Community& C() { return *headless.App().community; }
    void Receive(const std::string& packet) {
        connection->Receive(packet);
        headless.Step();
    }
    Texts Titles() {
        Texts titles;
        for (ui::Label* label : C().communityRows->QueryAll<ui::Label>()) {
            if (label->HasClass("game-pane-title") || label->HasClass("quest-step-copy")) {
                titles.push_back(label->Text());
            }
        }
        return titles;
    }
    void Click(ui::Element* element) {
        // A null element ends this helper, not the calling test, which records the failure and
        // runs on.
        ASSERT_NE(element, nullptr);
        SendClick(*element);
        headless.Step();
    }
    void SelectPage(Community::CommunityPage page) {
        C().SelectCommunityPage(page);
        headless.Step();
    }

    // Must be declared before connection, because members are initialised in declaration order and
    // connection is obtained from it.
    HeadlessApp headless;
    RecordingConnection* connection;
};

TEST_F(CommunityListingsTest, RaidListingsSortJoinableFirstAndShowTheRosterOfTheViewedRevision) {
    Receive("cmr 30 x 0 Deep%20Cave x Lin 3 10 x 20 0 0 4");
    Receive("cmr 20 x 0 Tower x Oak 9 10 x 40 60 1 1");
    // Id 0 is refused although every other field is well formed; the packet after it is refused
    // for having too few fields.
    Receive("cmr 0 x 0 Zero x Oak 9 10 x 40 60 0 1");
    Receive("cmr 40 x 0 Short");
    // Deep Cave leads although its id is the higher one. Its level fields 20 and 0 read as 20–99,
    // so a maximum of 0 means no upper limit below 99.
    EXPECT_EQ(Titles(), (Texts{"Deep Cave", "Lin · 3/10 · Lv. 20–99", "Tower", "Oak · 9/10 · Lv. 40–60"}));
    Click(ButtonReading(*C().communityRows, "Join"));
    EXPECT_EQ(connection->SentStartingWith({"cmrjoin"}), (Texts{"cmrjoin 30"}));

    Click(C().communityRows->QueryAll<ui::Button>()[1]);
    EXPECT_EQ(C().viewedRaid, 30u);
    EXPECT_EQ(connection->SentStartingWith({"cmrmem"}), (Texts{"cmrmem 30"}));
    // A roster must name the viewed raid (30), the revision from its listing (4) and a count equal
    // to the tokens that follow. These break one rule each: revision 3, raid 20, then counts of 2,
    // 2147483647 and -1 for a single member.
    for (const char* ignored : {"cmrm 30 3 1 1|20|Lin", "cmrm 20 4 1 1|20|Lin", "cmrm 30 4 2 1|20|Lin",
                                "cmrm 30 4 2147483647 1|20|Lin", "cmrm 30 4 -1 1|20|Lin"}) {
        Receive(ignored);
        EXPECT_EQ(Titles().front(), "Deep Cave") << ignored;
        EXPECT_EQ(Titles().size(), 4u) << ignored;
    }
    // The count of 3 includes the malformed last token, so the packet is accepted and that token
    // alone is dropped.
    Receive("cmrm 30 4 3 1|20|Lin 2|35|Oak^Tree bad");
    EXPECT_EQ(Titles(), (Texts{"Deep Cave", "Lin · Lv. 20", "Oak^Tree · Lv. 35"}));
    Receive("cmrd 30");
    EXPECT_EQ(Titles().front(), "Tower");
}

TEST_F(CommunityListingsTest, FamilyPostsNeedTheirExactOfficerCount) {
    SelectPage(Community::CommunityPage::Family);
    // The number after x says how many officer tokens come before the closing 0 and the text.
    // Family 8 announces two but carries one, and family 9 announces far more than the packet
    // holds, so neither is stored.
    Receive("cmf 7 Oak 3 12 100 x 2 20|Lin 30|Elm 0 Join%20us");
    Receive("cmf 8 Elm 1 2 900 x 2 20|Lin 0 Hi");
    Receive("cmf 9 Ash 1 2 50 x 2147483647 0 Hi");
    Receive("cmf 10 Fir 2 5 50 x 1 nobar 0 Hello");
    ASSERT_EQ(C().communityFamilies.size(), 2u);
    EXPECT_EQ(C().communityFamilies[7].Officers, "Lin Lv. 20 · Elm Lv. 30");
    EXPECT_EQ(C().communityFamilies[10].Officers, "") << "an officer without a bar is left out";
    EXPECT_EQ(Titles(), (Texts{"Oak · Lv. 3 · 12 members", "Lin Lv. 20 · Elm Lv. 30\nJoin us",
                               "Fir · Lv. 2 · 5 members", "\nHello"}));
    Click(ButtonReading(*C().communityRows, "Discuss"));
    EXPECT_EQ(C().communityPage, Community::CommunityPage::Discussions);
    EXPECT_EQ(connection->SentStartingWith({"cmt"}), (Texts{"cmtlist", "cmtopen 7"}));
    EXPECT_EQ(Titles(), (Texts{"Opening discussion…"}));
    // The reply opens thread 55 without another tap, then asks for its history and marks it read.
    Receive("cmt 55 7 Oak 77 Aria 0 x x 0");
    EXPECT_EQ(headless.App().family->familyApplication, 55);
    EXPECT_EQ(connection->SentStartingWith({"cmth", "cmtr"}), (Texts{"cmthist 55", "cmtread 55"}));
    EXPECT_EQ(Titles(), (Texts{"Oak"})) << "an applicant sees the family's name";
}

TEST_F(CommunityListingsTest, GroupPublishingChecksTheLevelRange) {
    SelectPage(Community::CommunityPage::Groups);
    EXPECT_EQ(C().communityControls->Children().size(), 0u);
    Receive("cmgown 0 1");
    // These pointers are used for every case below, so a refused publish has to leave the form in
    // place.
    std::vector<ui::TextField*> fields = C().communityControls->QueryAll<ui::TextField>();
    ASSERT_EQ(fields.size(), 3u);
    struct Case {
        const char *min, *max, *text;
        bool sent;
    } cases[] = {{"0", "50", "go", false}, {"10", "100", "go", false}, {"30", "20", "go", false},
                 {"x", "20", "go", false}, {"10", "20", "  ", false},  {"99", "99", "go far", true}};
    // The accepted case stands last because each round empties the record, and its packet is still
    // needed after the loop. It also shows that equal limits, 99 and 99, form a valid range.
    for (const Case& c : cases) {
        connection->sent.clear();
        fields[0]->SetValue(c.min);
        fields[1]->SetValue(c.max);
        fields[2]->SetValue(c.text);
        Click(ButtonReading(*C().communityControls, "Publish"));
        EXPECT_EQ(connection->sent.size(), c.sent ? 1u : 0u) << c.min << " " << c.max;
    }
    EXPECT_EQ(connection->sent, (Texts{"cmgpub 0 99 99 go%20far"}));
    Receive("cmgown 0 0");
    EXPECT_EQ(C().communityControls->Children().size(), 0u);
    Receive("cmg 4 Lin 7 1 99 2 9 Run");
    EXPECT_EQ(C().communityGroups[4].Activity, 2);
    EXPECT_EQ(Titles(), (Texts{"Lin · Custom · 2/3", "Lv. 1–99\nRun"}));
}

TEST_F(CommunityListingsTest, TheDiscussionsTabCountsUnread) {
    // The order matters: after 3 has put a number in the title, -1 has to take it off again.
    for (const auto& [packet, title] : std::vector<std::pair<std::string, std::string>>{
             {"cmnotify 3", "Discussions (3)"}, {"cmnotify -1", "Discussions"}, {"cmnotify x", "Discussions"}}) {
        Receive(packet);
        EXPECT_EQ(C().discussionTab->Text(), title) << packet;
        EXPECT_EQ(C().DiscussionTitle(), title);
    }
    EXPECT_EQ(Community::Reason(MobileApp::RaidBlock, 7), "Unavailable.");
    EXPECT_EQ(Community::FamilyRecruitmentBlock(5), "Discussion unavailable.");
}

}  // namespace
}  // namespace quorvel
