/*
 * Checks how the player's own party is read, kept and acted on. A pidx packet sets the party's id
 * and members, and the first member is the leader; the controls, the confirmation dialogs and the
 * minimap ping then go by that state. The dialogs ask again when they are about to be accepted, so
 * the tests change the party while one is open. Tests that need the app build their own, and table
 * tests build one per row, so no party or sent command carries over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileNotices.h"
#include "app/Settings.h"
#include "combat/Equipment.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/MobileMapViews.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Ids = std::vector<std::int32_t>;

// Members are written as kind.id, and a party is taken when the entries are distinct, have kind 1
// and a positive id, and include the player.
TEST(PartyControls, APartyIndexMustNameThePlayerAmongDistinctMembers) {
    struct Case {
        const char* packet;
        std::int32_t self;
        bool valid;
        std::int32_t partyId;
        Ids members;
    };
    // The order of the packet is kept, since it decides who leads. Party -1 with the player alone
    // is valid and means no party, hence id 0 and no members; with a second member it is refused.
    // Three members pass and four do not. In the last row the player's own id is 0, so there is
    // nobody to look for.
    const Case cases[] = {
        {"pidx 12 1.80 1.77", 77, true, 12, {80, 77}},
        {"pidx 12 1.77 1.80 1.81", 77, true, 12, {77, 80, 81}},
        {"pidx -1 1.77", 77, true, 0, {}},
        {"pidx -1 1.77 1.80", 77, false, 0, {}},
        {"pidx 0 1.77", 77, false, 0, {}},
        {"pidx -2 1.77", 77, false, 0, {}},
        {"pidx x 1.77", 77, false, 0, {}},
        {"pidx 12 1.80", 77, false, 0, {}},
        {"pidx 12 1.77 1.77", 77, false, 0, {}},
        {"pidx 12 2.77", 77, false, 0, {}},
        {"pidx 12 1.0 1.77", 77, false, 0, {}},
        {"pidx 12 1.77 1.-5", 77, false, 0, {}},
        {"pidx 12 1.77 1.1 1.2 1.3", 77, false, 0, {}},
        {"pidx 12", 77, false, 0, {}},
        {"pidx 12 1.77", 0, false, 0, {}},
    };
    for (const auto& c : cases) {
        // Both outputs start with leftovers, -5 and {1}, to show that a refused packet clears them
        // too instead of leaving them as they were.
        std::int32_t partyId = -5;
        Ids members{1};
        EXPECT_EQ(Party::TryOwnPartyIndex(GamePacket(c.packet), c.self, partyId, members), c.valid) << c.packet;
        EXPECT_EQ(partyId, c.partyId) << c.packet;
        EXPECT_EQ(members, c.members) << c.packet;
    }
}

TEST(PartyControls, TheWindowStageKeepsTheOwnPartyAndTheRaidsPingMembers) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld(77);
    // Goes straight to the window stage, without the connection or a frame.
    app.HandleGameWindowPacket(GamePacket("pidx 12 1.80 1.77"));
    EXPECT_EQ(app.party->ownPartyId, 12);
    EXPECT_EQ(app.party->ownPartyMembers, (Ids{80, 77}));
    app.HandleGameWindowPacket(GamePacket("pidx 12 1.80"));
    EXPECT_EQ(app.party->ownPartyMembers, (Ids{80, 77})) << "an index without the player changes nothing";
    app.HandleGameWindowPacket(GamePacket("pidx -1 1.77"));
    EXPECT_EQ(app.party->ownPartyId, 0);
    EXPECT_TRUE(app.party->ownPartyMembers.empty());

    // The membership is set by hand, so the two packets below differ in their effect on the ping
    // set alone: raid 2 leaves it empty, and raid 1 fills it from the membership.
    app.raids->raidMembership = {77, 90};
    app.HandleGameWindowPacket(GamePacket("raid 2"));
    EXPECT_TRUE(app.party->pingRaidMembers.empty());
    app.HandleGameWindowPacket(GamePacket("raid 1"));
    EXPECT_EQ(app.party->pingRaidMembers, (std::set<std::int32_t>{77, 90}));
}

// Like its namesake in the arena tests, but below a given root, here the party controls.
std::vector<std::string> Texts(const ElementRef& root, std::string_view className) {
    std::vector<std::string> shown;
    for (const auto* label : root->QueryAll<ui::Label>({}, className)) shown.push_back(label->Text());
    return shown;
}

TEST(PartyControls, TheLeaderSeesTheLeadersCommandsAndAMemberDoesNot) {
    struct Case {
        std::int32_t self;
        std::vector<std::string> actions;
        std::vector<std::string> rows;
    };
    // Both rows use the same party, led by 4021, and change who is looking. The player's own row
    // has a name, while the other member, whose name has not arrived, shows as # and the id.
    // Buttons are compared in order, with the leader's Remove ahead of the shared ones.
    const Case cases[] = {
        {4021,
         {"Remove", "Refresh", "Ping minimap", "Leave party", "Disband", "Loot order", "Share loot"},
         {"Aria · Leader", "#77"}},
        {77, {"Refresh", "Ping minimap", "Leave party"}, {"#4021 · Leader", "Aria"}},
    };
    for (const auto& c : cases) {
        HeadlessApp headless;
        MobileApp& app = headless.App();
        RecordingConnection& connection = headless.EnterWorld(c.self);
        connection.Receive("pidx 17 1.4021 1.77");
        headless.Step();
        app.party->OpenPartyControls();
        headless.Step();
        std::vector<std::string> actions;
        for (const auto* button : app.party->partyControls->QueryAll<ui::Button>()) actions.push_back(button->Text());
        EXPECT_EQ(actions, c.actions) << c.self;
        EXPECT_EQ(Texts(app.party->partyControls, "body-copy"), c.rows) << c.self;
        // Opening the controls sends this request once, for leader and member alike.
        EXPECT_EQ(connection.SentStartingWith({"psl"}), (std::vector<std::string>{"psl 0"}));
    }
}

TEST(PartyControls, ARemovalIsSentOnlyWhileTheMemberIsStillInTheParty) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(4021);
    connection.Receive("pidx 17 1.4021 1.77");
    headless.Step();
    app.party->OpenPartyControls();
    headless.Step();
    ui::Button* remove = nullptr;
    // The other member is the one person the leader can remove, so there is a single such button.
    for (auto* button : app.party->partyControls->QueryAll<ui::Button>()) {
        if (button->Text() == "Remove") remove = button;
    }
    ASSERT_NE(remove, nullptr);
    headless.Tap(*remove);
    ASSERT_EQ(app.notices->noticeDialogs.size(), 1u);
    EXPECT_EQ(app.notices->noticeDialogs.front().Message, "Remove #77 from the party?");
    // Member 77 gives way to 80 while the question is open. The dialog stays, but its condition
    // looks at the current party and now fails, so a late tap cannot remove anybody.
    connection.Receive("pidx 17 1.4021 1.80");
    headless.Step();
    EXPECT_FALSE(app.notices->noticeDialogs.front().CanAccept()) << "the member has left";
    // Cleared so that the next dialog is again the first and the count of one holds.
    app.notices->noticeDialogs.clear();

    app.party->ConfirmPartyLeave(true);
    ASSERT_EQ(app.notices->noticeDialogs.size(), 1u);
    EXPECT_EQ(app.notices->noticeDialogs.front().Accept, "pcl 1 0");
    EXPECT_TRUE(app.notices->noticeDialogs.front().CanAccept());
    // The player is still in the party but no longer first in it, and that alone must block the
    // command, which was offered to the leader.
    connection.Receive("pidx 17 1.80 1.4021");
    headless.Step();
    EXPECT_FALSE(app.notices->noticeDialogs.front().CanAccept()) << "no longer the leader";
}

TEST(PartyControls, ThePingMenuArmsTheMinimapForPartyMembersOnly) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(77);
    app.party->OpenPartyControls();
    headless.Step();
    EXPECT_EQ(Texts(app.party->partyControls, "body-copy"), (std::vector<std::string>{"You are not in a party."}));
    app.party->OpenPartyPingMenu();
    headless.Step();
    const auto pings = app.party->partyControls->QueryAll<ui::Button>();
    ASSERT_EQ(pings.size(), 5u);
    // The ping buttons are numbered from 0, and the second one arms kind 1, as checked at the end.
    headless.Tap(*pings[1]);
    EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::Party) << "outside a party nothing is armed";
    connection.Receive("pidx 17 1.4021 1.77");
    headless.Step();
    // Opens the menu anew and queries its buttons again, because the ones from before belong to
    // the earlier drawing.
    app.party->OpenPartyPingMenu();
    headless.Step();
    headless.Tap(*app.party->partyControls->QueryAll<ui::Button>()[1]);
    EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::None) << "armed: the window closes";
    EXPECT_EQ(app.mapViews->pingKind, 1);
    // The permission is a callback that may be unset, so it is tested before it is called.
    EXPECT_TRUE(app.mapViews->allowPing && app.mapViews->allowPing());
}

TEST(PartyControls, RevivalButtonsFollowTheCharactersPreferences) {
    struct Case {
        bool partner;
        bool known;
        std::optional<std::uint32_t> rejections;
        bool enabled;
        const char* picture;
        const char* tooltip;
        const char* sent;
    };
    // With the value 64, revival is off for the companion that is no partner and on for the
    // partner. The command starts with 6 for the first and 7 for the second and ends with the
    // state to switch to. Without a known companion or without loaded preferences, the state is
    // unknown: the button is disabled, the tooltip names no state and nothing is sent.
    const Case cases[] = {
        {false, false, 64u, false, "companion-disabled", "Automatic revival", nullptr},
        {false, true, 64u, true, "companion-disabled", "Automatic revival off", "gop 6 1"},
        {true, true, 64u, true, "companion-enabled", "Automatic revival on", "gop 7 0"},
        {true, true, std::nullopt, false, "companion-disabled", "Automatic revival", nullptr},
    };
    for (const auto& c : cases) {
        HeadlessApp headless;
        MobileApp& app = headless.App();
        RecordingConnection& connection = headless.EnterWorld(77);
        connection.Receive("pinit 1 2|9001|1|30|Pup|0|2105|0");
        headless.Step();
        // The entry's key is what makes the companion known; its contents stay empty.
        if (c.known) app.equipment->equipmentCompanions[{c.partner, 9001}] = {};
        app.settings->characterRejections = c.rejections;
        const Party::MemberRef member = app.party->partyMembers[0];
        app.party->OpenCompanionControls(member);
        headless.Step();
        ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::CompanionControls);
        EXPECT_EQ(member->ReviveButton->EnabledSelf(), c.enabled) << c.tooltip;
        EXPECT_EQ(member->ReviveIcon->GetTexture(), Party::PartyTexture(c.picture)) << c.tooltip;
        EXPECT_EQ(member->ReviveButton->Tooltip(), c.tooltip);
        // Called directly and not by a tap, so that the rows with a disabled button reach it as
        // well and must still send nothing.
        app.party->ToggleCompanionSidebarRevival(member);
        EXPECT_EQ(connection.SentStartingWith({"gop"}),
                  c.sent ? std::vector<std::string>{c.sent} : std::vector<std::string>{})
            << c.tooltip;
    }
}

}  // namespace
}  // namespace quorvel
