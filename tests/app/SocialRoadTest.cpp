#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TwoPlayerLoopback.h"
#include "app/MobileGameWindows.h"
#include "group/Raids.h"
#include "net/GameConnection.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/ScrollView.h"
#include "platform/ui/controls/TextField.h"
#include "play/TargetHud.h"
#include "social/Chat.h"
#include "social/Community.h"
#include "social/Family.h"
#include "social/Friends.h"
#include "support/UiQueries.h"

namespace quorvel {
namespace {

// Aria, the app, and Brin, a second connection, found a family, become friends and meet on the community board.
class SocialRoadTest : public TwoPlayerLoopback {
protected:
    Family& Fam() { return *App().family; }
    const Family::FamilyMember* Member(const std::string& name) {
        for (const Family::FamilyMember& member : Fam().familyMembers) {
            if (member.Name == name) return &member;
        }
        return nullptr;
    }
    // Taps the button of that text in the open game window, laid out first.
    void PressInWindow(const std::string& text) {
        Tick();
        ASSERT_TRUE(App().gameWindows->Overlay()) << text;
        ui::Button* button = ButtonReading(*App().gameWindows->Overlay(), text);
        ASSERT_NE(button, nullptr) << text;
        // A player scrolls a long list to the button first.
        for (ui::Element* parent = button->Parent(); parent; parent = parent->Parent()) {
            if (auto* scroll = dynamic_cast<ui::ScrollView*>(parent)) scroll->ScrollTo(*button);
        }
        Tick();
        Tap(*button);
    }
    // Whether the community window's rows show a label of that text.
    bool Listed(const std::string& text) {
        for (ui::Label* label : App().community->CommunityList().QueryAll<ui::Label>()) {
            if (label->Text() == text) return true;
        }
        return false;
    }
    // The stand-in asks for a family name, as an NPC would; Aria founds "OakHall" and heads it.
    void FoundOakHall(std::int32_t aria) {
        lobby.Push(aria, {"inbox #glmk^ 14 1 Create"});
        TickUntil([this] { return WindowTitle() == "Create family"; }, 15, "the family name prompt");
        Type(*App().gameWindows->Overlay()->Query<ui::TextField>(), "OakHall");
        PressInWindow("Create");
        TickUntil([this] { return Fam().familyId > 0 && Member("Aria"); }, 15, "the new family");
    }
    // Answers the dialog at the head of the queue with "Yes".
    void Confirm() {
        TickUntil([this] { return App().panel && ButtonReading(App().panel->Root(), "Yes"); }, 5, "the question");
        Tap(*ButtonReading(App().panel->Root(), "Yes"));
    }
};

TEST_F(SocialRoadTest, AFamilyIsFoundedJoinedRankedAndLeftByDismissal) {
    const std::int32_t brin = EnterPeer();
    const std::int32_t aria = EnterApp();

    FoundOakHall(aria);
    EXPECT_EQ(Fam().familyName, "OakHall");
    EXPECT_EQ(Fam().familyRole, 0);

    // Its progress page lists the stand-in's missions, achievements and bonuses.
    Fam().ShowFamilyPage(Family::FamilyPage::Roster);
    Tick();
    Tap(*ButtonReading(*Fam().familyBody, "Progress"));
    TickUntil([this] { return Fam().familyProgress.size() == 9; }, 15, "the family's progress");
    EXPECT_TRUE(Received("family_progress"));

    // She invites Brin from the roster's invite window; he accepts and appears in her roster.
    Fam().ShowFamilyPage(Family::FamilyPage::Roster);
    Tick();
    Tap(*ButtonReading(*Fam().familyBody, "Invite"));
    Type(*App().gameWindows->Overlay()->Query<ui::TextField>(), "Brin");
    PressInWindow("Invite");
    AwaitNetwork();
    EXPECT_TRUE(Received("%Familyinvite Brin"));
    const std::string accept = Text::Format("#gjoin^1^{0}", Fam().familyId);
    AwaitPeer([&](const std::string& p) { return p.starts_with("dlgi " + accept + " "); }, "the family invitation");
    PeerSend(accept);
    TickUntil([this] { return Member("Brin") != nullptr; }, 15, "Brin in the roster");
    EXPECT_EQ(Member("Brin")->Role, 3);
    AwaitPeer([&](const std::string& p) { return p.starts_with(Text::Format("fmanage {0} ", Fam().familyId)); },
              "Brin's own snapshot");

    // Brin is made a keeper through his member commands, then dismissed.
    Fam().OpenFamilyMemberCommands(static_cast<std::uint32_t>(brin));
    PressInWindow("Make keeper");
    Confirm();
    TickUntil([this] { return Member("Brin") && Member("Brin")->Role == 2; }, 15, "Brin a keeper");
    EXPECT_TRUE(Received(Text::Format("fmg 2 {0}", brin)));
    ASSERT_TRUE(Fam().familyCommandBody && Fam().familyCommandBody->IsAttached()) << "redrawn, not closed";
    PressInWindow("Remove from family");
    Confirm();
    TickUntil([this] { return Member("Brin") == nullptr; }, 15, "Brin gone from the roster");
    EXPECT_TRUE(Received("%Familydismiss Brin"));
    AwaitPeer([](const std::string& p) { return p == "fmanage 0"; }, "Brin told he left");
    EXPECT_EQ(Fam().familyMembers.size(), 1u);
}

TEST_F(SocialRoadTest, FriendsTalkPrivatelyAndARecruitmentPostReachesTheOther) {
    const std::int32_t brin = EnterPeer();
    const std::int32_t aria = EnterApp();

    // Aria sees Brin on the Players tab and asks him to be friends; he accepts.
    TickUntil([&] { return App().targetHud->targetEntities.contains({1, brin}); }, 15, "Brin in view");
    EXPECT_EQ(App().targetHud->targetEntities.at({1, brin})->Level, 1) << "a new character's level";
    Friends& friends = *App().friends;
    friends.OpenFriendsWindow();
    Tap(*friends.friendsTabs[2]);
    ui::Element* row = nullptr;
    for (ui::Element* each : friends.FriendsList().QueryAll<ui::Element>()) {
        if (each->HasClass("friends-row")) row = each;
    }
    ASSERT_NE(row, nullptr);
    Tap(*row);
    Tap(*ButtonReading(*friends.friendsActions, "Add friend"));
    const std::string accept = Text::Format("#fins^1^{0}", aria);
    AwaitPeer([&](const std::string& p) { return p.starts_with("dlgi " + accept + " "); }, "the friend request");
    PeerSend(accept);
    TickUntil([&] { return friends.friendContacts.contains(brin); }, 15, "Brin a friend");
    EXPECT_TRUE(friends.friendContacts.at(brin).Online);

    // Private talk both ways.
    App().gameWindows->Close();
    friends.OpenFriendTalk(brin, "Brin");
    Type(*App().gameWindows->Overlay()->Query<ui::TextField>(), "hello friend");
    PressInWindow("Send");
    AwaitPeer([&](const std::string& p) { return p == Text::Format("talk {0} hello friend", aria); }, "the talk");
    TickUntil([this] { return App().gameWindows->Overlay() == nullptr; }, 5, "the talk window closed");
    const auto said = [this](const std::string& preview) {
        const auto& history = App().chat->chatHistory;
        return std::any_of(history.begin(), history.end(), [&](const auto& e) { return e.Preview() == preview; });
    };
    EXPECT_TRUE(said("To Brin: hello friend"));
    PeerSend(Text::Format("btk {0} hi~u0000e9~", aria));
    TickUntil([&] { return said("Brin: hi\xC3\xA9"); }, 15, "Brin's answer under his name");

    // Brin founds a family and posts a recruitment; Aria's community window lists it.
    PeerSend("#glmk^BrinHall");
    AwaitPeer([](const std::string& p) { return p.starts_with("fmanage ") && p.find("BrinHall") != std::string::npos; },
              "Brin's family");
    App().community->OpenCommunity();
    Tap(*App().gameWindows->Overlay()->Query<ui::Button>("community-tab-Family"));
    PeerSend("cmfpub Come%20and%20farm");
    TickUntil([this] { return !App().community->communityFamilies.empty(); }, 15, "the recruitment post");
    const Community::FamilyListing& post = App().community->communityFamilies.begin()->second;
    EXPECT_EQ(post.Name, "BrinHall");
    EXPECT_EQ(post.Message, "Come and farm");
    EXPECT_NE(post.Officers.find("Brin Lv. "), std::string::npos);
    EXPECT_TRUE(Listed("BrinHall · Lv. 1 · 1 members"));
}

TEST_F(SocialRoadTest, ARaidListedOnTheBoardShowsItsMembersAndIsJoinedFromTheOther) {
    const std::int32_t brin = EnterPeer();
    // Brin leads a raid with two bots before Aria comes.
    lobby.Command("raid lobby");
    const std::int32_t aria = EnterApp();
    PeerSend("cmsub 1");
    std::string own;
    AwaitPeer(
        [&](const std::string& p) {
            if (p.starts_with("cmrown ") && !p.starts_with("cmrown 0 ")) own = p;
            return !own.empty();
        },
        "Brin's own raid on the board");
    const std::string raid = Text::SplitFields(own).at(1);
    const std::uint64_t id = std::stoull(raid);

    // Aria's board lists nothing until Brin lists his raid.
    Community& community = *App().community;
    community.OpenCommunity();
    TickUntil([this] { return Listed("No listings."); }, 15, "the empty raid board");
    PeerSend("cmrpub 1");
    AwaitPeer([&](const std::string& p) { return p == "cmrown " + raid + " 1"; }, "the raid listed");
    TickUntil([&] { return community.communityRaids.contains(id); }, 15, "the raid on Aria's board");
    const Community::RaidListing& listing = community.communityRaids.at(id);
    EXPECT_EQ(listing.Name, "Crypt of Ash");
    EXPECT_EQ(listing.Leader, "Brin");
    EXPECT_EQ(listing.Block, 0);
    // Its seal's icon heads the row.
    EXPECT_EQ(listing.Seal, 1400);
    ASSERT_NE(community.CommunityList().Query({}, "community-small-icon"), nullptr);
    EXPECT_TRUE(Listed("Brin · 3/15 · Lv. 1–99"));

    // Its members, leader first, then back to the listing.
    PressInWindow("Members");
    TickUntil([this] { return Listed("Elmar · Lv. 45"); }, 15, "the raid's members");
    EXPECT_TRUE(Received("cmrmem " + raid));
    EXPECT_TRUE(Listed("Brin · Lv. 1"));
    EXPECT_TRUE(Listed("Ashen · Lv. 45"));
    PressInWindow("Back to raids");
    EXPECT_EQ(community.viewedRaid, 0u);

    // Aria joins: she is in Brin's raid, and both boards count her, hers no longer letting her join.
    PressInWindow("Join");
    TickUntil([this] { return App().raids->raidMembers.size() == 4; }, 15, "Aria in the raid");
    TickUntil([&] { return community.communityRaids.at(id).Count == 4; }, 15, "the listing counting Aria");
    EXPECT_TRUE(Received("cmrjoin " + raid));
    EXPECT_EQ(community.communityRaids.at(id).Block, 3);
    EXPECT_TRUE(Listed("Already in a raid."));
    AwaitPeer([&](const std::string& p) { return p.starts_with("raid 0 ") && p.ends_with(" " + std::to_string(aria)); },
              "Aria in Brin's raid");
    AwaitPeer(
        [&](const std::string& p) {
            return p.starts_with("cmr " + raid + " ") && p.find(" 4 15 ") != std::string::npos;
        },
        "Brin's listing counting Aria");
    EXPECT_EQ(brin, App().raids->raidMembers.front().Id);
}

TEST_F(SocialRoadTest, AnApplicantFromTheBoardIsInvitedFromTheFamilyApplications) {
    const std::int32_t brin = EnterPeer();
    const std::int32_t aria = EnterApp();
    FoundOakHall(aria);
    // A member the stand-in plays joins the roster.
    lobby.Command("family bot Rowan");
    TickUntil([this] { return Member("Rowan") != nullptr; }, 15, "Rowan in the roster");
    EXPECT_EQ(Member("Rowan")->Role, 3);

    // Aria posts a recruitment; her own post is not one she may discuss.
    Community& community = *App().community;
    community.OpenCommunity();
    Tap(*App().gameWindows->Overlay()->Query<ui::Button>("community-tab-Family"));
    Tick();
    Type(*App().gameWindows->Overlay()->Query<ui::TextField>(), "Hunters wanted");
    PressInWindow("Publish");
    const std::int32_t family = Fam().familyId;
    TickUntil([&] { return community.communityFamilies.contains(family); }, 15, "the post on Aria's board");
    EXPECT_EQ(community.communityFamilies.at(family).Block, 4);
    EXPECT_TRUE(Listed("Your family."));

    // Brin, in no family, sees it open to him, opens a discussion and writes.
    PeerSend("cmsub 1");
    AwaitPeer(
        [&](const std::string& p) {
            return p.starts_with(Text::Format("cmf {0} OakHall ", family)) && p.ends_with(" 0 Hunters%20wanted");
        },
        "the post open to Brin");
    PeerSend(Text::Format("cmtopen {0}", family));
    std::string thread;
    AwaitPeer(
        [&](const std::string& p) {
            if (p.starts_with("cmt ")) thread = Text::SplitFields(p).at(1);
            return !thread.empty();
        },
        "Brin's discussion");
    PeerSend(Text::Format("cmmsg {0} I%20hunt%20boars", thread));

    // Aria finds it on the Applications tab, reads it and invites him; he accepts and joins.
    App().gameWindows->Close();
    Fam().familyAdminTab = 0;
    Fam().ShowFamilyPage(Family::FamilyPage::Administration);
    PressInWindow("Applications");
    AwaitNetwork();
    EXPECT_TRUE(Received("cmtlist"));
    TickUntil([&] { return ButtonReading(*App().gameWindows->Overlay(), "Brin (1 unread)") != nullptr; }, 15,
              "Brin's unread application");
    PressInWindow("Brin (1 unread)");
    TickUntil([&] { return !Fam().applicationMessages.empty(); }, 15, "Brin's message");
    EXPECT_TRUE(Received(Text::Format("cmthist {0}", thread)));
    EXPECT_EQ(Fam().applicationMessages.begin()->second.second, "I hunt boars");
    EXPECT_TRUE(Received(Text::Format("cmtread {0}", thread)));
    PressInWindow("Invite");
    AwaitNetwork();
    EXPECT_TRUE(Received(Text::Format("cmtinvite {0}", thread)));
    const std::string accept = Text::Format("#gjoin^1^{0}", family);
    AwaitPeer([&](const std::string& p) { return p.starts_with("dlgi " + accept + " "); }, "the invitation");
    AwaitPeer(
        [&](const std::string& p) {
            return p.starts_with(Text::Format("cmt {0} {1} OakHall {2} Brin 1 ", thread, family, brin));
        },
        "the thread answered");
    PeerSend(accept);
    TickUntil([this] { return Member("Brin") != nullptr; }, 15, "Brin in the roster");
}

}  // namespace
}  // namespace quorvel
