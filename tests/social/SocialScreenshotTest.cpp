// The family, friends and community windows as the desktop runtime draws them over the field: every family page,
// the member commands, the four friends tabs, a private talk and the community listings. The frames are saved
// as build artifacts at a desktop and a wide phone screen.
#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/TextField.h"
#include "play/TargetHud.h"
#include "social/Community.h"
#include "social/Family.h"
#include "social/Friends.h"
#include "support/PageRender.h"

namespace quorvel {
namespace {

// The same id as in the first member row of the family packet, so the player belongs to the family
// shown.
constexpr std::int32_t Player = 77;

// Each test gets its own rendered app, already in the world, with language and size taken from the
// Screen parameter. The tests feed server packets and call the windows directly, then save the
// frame.
class SocialScreenshotTest : public testing::TestWithParam<Screen> {
protected:
    SocialScreenshotTest()
        : render(GetParam().language, GetParam().width, GetParam().height, true),
          connection(render.Headless().EnterWorld(Player)) {
        render.Settle();
    }

    MobileApp& App() { return render.App(); }
    // Settles before it returns, so a test can save the frame straight after a packet without
    // settling again.
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        render.Settle();
        render.Settle();
    }
    quorvel::Family& Fam() { return *App().family; }
    // Fills the windows with a family of five, among them the player (77) and Kai (12), whose
    // commands are opened later. Spaces inside a field are written as "%20" because a plain space
    // ends the field. Lin and Toby have an empty last field, to cover rows without a text.
    void FillFamily() {
        Receive(
            "fmanage 900 7 123456 0 5 4 0 Oak%20Hall "
            "m|77|0|42|2|1|98000|Aria|Ready%20for%20the%20raid "
            "m|12|1|38|4|1|76500|Kai|Training%20all%20day m|13|2|30|1|0|40210|Lin| "
            "m|14|3|25|3|1|12000|Mira|Hello m|15|3|12|0|0|800|Toby| "
            "h|1767000000|Aria|founded_the_family h|1767100000|Kai|joined_the_family");
        Receive("ginfo 1 2 3 4 5 6 7 8 250000");
        // The notice is long on purpose of the layout: it has to wrap. The literal breaks in the
        // middle of a "%20", which is harmless as adjacent literals are joined into one. The six
        // entries that follow carry 0, 1 and 2 in their second field, two of each.
        Receive(
            "fprogress 1 "
            "Welcome%20to%20Oak%20Hall.%20Dinner%20at%20dusk,%20hunting%20at%20dawn,%20and%20never%20feed%20the%"
            "20slimes%20after%20midnight. "
            "1|0|1|3|10|500|0|0|Hunt%20wolves|0|Defeat%20ten%20wolves%20together|0 "
            "2|0|2|10|10|800|0|1|Gather%20herbs|0|Bring%20ten%20herbs%20to%20the%20hall|0 "
            "3|1|6|0|0|500|0|0|Open%20house|0|Welcome%20five%20new%20members|0 "
            "4|1|5|7|5|0|0|1|Growing%20family|0|Raise%20the%20family%20to%20level%205|0 "
            "5|2|7|0|0|0|0|1|Shared%20wisdom|0|Members%20earn%205%25%20more%20experience|0 "
            "6|2|9|0|0|0|0|0|Treasury|0|Sales%20pay%20into%20the%20family%27s%20gold|0");
        Receive("cmt 5 900 Oak%20Hall 42 Brin 0 x x 2");
    }

    // Must stay declared before the connection: members are initialised in this order, and the
    // connection is a reference to an object that the headless app inside the render holds.
    PageRender render;
    RecordingConnection& connection;
};

// The packets come first, as the pages are drawn from what they bring. Only the roster's texts and
// the progress badges are checked; the other frames are saved for looking at.
TEST_P(SocialScreenshotTest, TheFamilyPages) {
    FillFamily();
    Fam().ShowFamilyPage(Family::FamilyPage::Roster);
    render.Settle();
    render.ExpectOnScreen({"Oak Hall    Lv. 7", "Kai", "Mira"});
    render.Save("family-roster");
    Fam().OpenFamilyMemberCommands(12);
    render.Settle();
    render.Save("family-member-commands");
    for (std::int32_t tab = 0; tab < 3; ++tab) {
        // The tab is set before the page is shown, so that the page is built for it.
        Fam().familyProgressTab = tab;
        Fam().ShowFamilyPage(Family::FamilyPage::Progress);
        render.Settle();
        // Every step shows its badge from the built-in resources.
        for (ui::Element* row : Fam().familyBody->QueryAll<ui::Element>()) {
            // The query returns every element under the body, so the class picks out the rows.
            if (row->HasClass("family-progress-row")) {
                EXPECT_TRUE(row->Query<ui::Image>()->GetTexture()) << tab;
            }
        }
        render.Save(Text::Format("family-progress-{0}", tab));
    }
    for (std::int32_t tab = 0; tab < 3; ++tab) {
        Fam().familyAdminTab = tab;
        Fam().ShowFamilyPage(Family::FamilyPage::Administration);
        render.Settle();
        render.Save(Text::Format("family-admin-{0}", tab));
    }
    // Goes back to the roster, so the editor opens from there and not from the last administration
    // tab.
    Fam().ShowFamilyPage(Family::FamilyPage::Roster);
    render.Settle();
    Fam().EditFamilyMessage(true);
    render.Settle();
    render.Save("family-notice-editor");
}

TEST_P(SocialScreenshotTest, TheFriendsTabsAndAPrivateTalk) {
    // Contact 5, Zed, is the one selected in the list below and the partner of the private talk.
    Receive("finit 5|0|1|Zed|30 6|0|0|Amy|12 7|0|1|Bob");
    Receive("blinit 3|Foe");
    // Puts Cal among the target entities by hand, with no packet, so the players tab has someone
    // to list.
    App().targetHud->targetEntities[{1, 44}] =
        std::make_shared<TargetHud::TargetEntity>(TargetHud::TargetEntity{.Name = "Cal", .Level = 9});
    Friends& friends = *App().friends;
    friends.OpenFriendsWindow();
    // Set before the refresh, which redraws the window with the contact selected.
    friends.selectedContact = 5;
    friends.RefreshFriendsWindow();
    render.Settle();
    render.Save("friends-friends");
    friends.SelectFriendsTab(1);
    render.Settle();
    render.Save("friends-blacklist");
    friends.SelectFriendsTab(2);
    render.Settle();
    render.Save("friends-players");
    friends.SelectFriendsTab(Friends::MentorshipTab);
    // Arrives with the mentorship tab already open, so the frame shows the tab after an update,
    // not only as first built.
    Receive("mentor_list mentor|5|Zed|30|available|3 apprentice|7|Bob|8|busy|0");
    render.Save("friends-mentorship");
    friends.OpenFriendTalk(5, "Zed");
    render.Settle();
    // Sets the value on the field itself, so the draft appears without any keyboard input.
    App().gameWindows->Overlay()->Query<ui::TextField>()->SetValue("See you at the fence?");
    render.Settle();
    render.Save("friends-talk");
}

// Each page is fed its own listings and saved before the next one is selected. The listings for
// raids, families and groups come while their page is open.
TEST_P(SocialScreenshotTest, TheCommunityListings) {
    Community& community = *App().community;
    community.OpenCommunity();
    render.Settle();
    Receive("cmrown 30 0");
    Receive("cmr 30 x 1012 Deep%20Cave x Lin 3 10 x 20 0 0 4");
    Receive("cmr 31 x 0 Tower%20of%20Ash x Oak 10 10 x 40 60 1 1");
    render.Save("community-raids");
    community.SelectCommunityPage(Community::CommunityPage::Family);
    Receive("cmfown 3 1 x We%20farm%20every%20evening");
    Receive("cmf 7 OakHall 3 12 100 x 2 20|Lin 30|Elm 0 Join%20us%20for%20the%20harvest");
    Receive("cmf 8 ElmGrove 5 30 200 x 1 44|Ash 3 Friendly%20crafters");
    render.Save("community-families");
    community.SelectCommunityPage(Community::CommunityPage::Groups);
    Receive("cmgown 0 1");
    Receive("cmg 4 Lin 0 10 30 2 0 Time-space%20run");
    render.Save("community-groups");
    Receive("cmnotify 2");
    // The same discussion is sent before its page is selected and once more after, so it reaches
    // the community in both states.
    Receive("cmt 55 7 OakHall 77 Aria 0 x x 2");
    community.SelectCommunityPage(Community::CommunityPage::Discussions);
    Receive("cmt 55 7 OakHall 77 Aria 0 x x 2");
    render.Save("community-discussions");
}

// Runs the three tests once per screen, six in all. The generator's result becomes part of the
// test name, so it must be unique and made of characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(Screens, SocialScreenshotTest,
                         testing::Values(Screen{"en", 1280, 720}, Screen{"fr", 2400, 1080}),
                         [](const auto& info) { return ScreenName(info.param); });

}  // namespace
}  // namespace quorvel
