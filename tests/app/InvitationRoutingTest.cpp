/*
 * Feeds the server's dialog packets to a headless app that has a HUD page and checks where each
 * question lands: in an invitation window on that page, in a game window, or in the list of
 * generic notices. A packet that does not fit the exact form of its kind must still reach the
 * player, so it is expected among the notices. Answers are given by sending click events to the
 * real buttons, and the recording connection then shows which command went out. The fixture enters
 * the world and attaches the page first, since the windows need both.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLocalizedContent.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "platform/core/TempDirectory.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "social/Family.h"
#include "social/PlayerInvitation.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// What the window stage makes of invitations from other players, on a HUD page.
class InvitationRoutingTest : public testing::Test {
protected:
    InvitationRoutingTest()
        : headless([this](HeadlessRunner& runner) {
              // Unclaimed invitations reach the generic notices with their localized text.
              std::filesystem::create_directories(resources.path() / "Quorvel/Localization");
              TempDirectory::Write(resources.path() / "Quorvel/Localization/messages.txt",
                                   "RAID_JOIN_REQUEST\tA raid asks you to join.\n"
                                   "EXCHANGE_REQUEST\t{0} wants to trade.\n"
                                   "FAMILY_JOIN_REQUEST\t{0} invites you to the family.\n"
                                   "FRIEND_REQUEST\t{0} asks to be your friend.\n");
              // Mounted at the front so that this message file comes before whatever else is
              // mounted. Forget follows the mount, so that texts looked up from here on are read
              // with the new file in place.
              runner.GetEngine().GetAssets().Mount(resources.path(), Assets::MountPosition::Front);
              MobileLocalizedContent::Forget();
          }) {
        connection = &headless.EnterWorld();
        App().panel->Root().Add(page);
        App().AttachGameMenu(page);
    }

    MobileApp& App() { return headless.App(); }
    // The title of the invitation shown on the page, "" for none.
    std::string InvitationTitle() {
        // An overlay that was taken off the page, or that hangs elsewhere, counts as no invitation
        // even while the app still refers to it.
        const auto& invitation = App().playerInvitation->playerInvitation;
        if (!invitation || invitation->Parent() != page.get()) return "";
        const auto* title = invitation->Query<ui::Label>({}, "window-title");
        return title ? title->Text() : "";
    }

    // Declared before headless because the callback given to headless writes into this directory
    // and mounts it. Members are built in this order and destroyed in reverse, so the directory
    // also outlives the app.
    TempDirectory resources;
    HeadlessApp headless;
    RecordingConnection* connection = nullptr;
    ElementRef page = MobileUi::Element("hud");
};

TEST_F(InvitationRoutingTest, RaidAndTradeInvitationsShowTheirWindowAndNothingElse) {
    struct Case {
        const char* packet;
        const char* title;  // "" when the packet is not an invitation of theirs
    };
    // Both commands must carry the same positive id and the pair of numbers of their kind: 3 and 4
    // for a raid, 2 and 5 for a trade. So 4021 with 4022, the pair 2 and 4, the id -3, and a
    // raid's commands under the trade message all fall through to the notices.
    const Case cases[] = {
        {"dlgi #pjoin^3^4021 #pjoin^4^4021 RAID_JOIN_REQUEST Brin", "Raid"},
        {"dlgi #pjoin^3^4021 #pjoin^4^4021 RAID_JOIN_REQUEST", ""},  // more than four fields
        {"dlgi #pjoin^3^4021 #pjoin^4^4022 RAID_JOIN_REQUEST Brin", ""},
        {"dlgi #req_exc^2^88 #req_exc^5^88 EXCHANGE_REQUEST Brin", "Trade"},
        {"dlgi #req_exc^2^88 #req_exc^4^88 EXCHANGE_REQUEST Brin", ""},
        {"dlgi #req_exc^2^-3 #req_exc^5^-3 EXCHANGE_REQUEST Brin", ""},
        {"dlgi #pjoin^3^4021 #pjoin^4^4021 EXCHANGE_REQUEST Brin", ""},
    };
    for (const auto& c : cases) {
        // Both places are emptied before each packet, or a window or notice left by the previous
        // case would be counted for this one.
        App().notices->Reset();
        App().playerInvitation->ClosePlayerInvitation();
        App().HandleGameWindowPacket(GamePacket(c.packet));
        EXPECT_EQ(InvitationTitle(), c.title) << c.packet;
        EXPECT_EQ(App().notices->noticeDialogs.size(), std::string(c.title).empty() ? 1u : 0u) << c.packet;
    }
}

TEST_F(InvitationRoutingTest, EachAnswerRemovesTheWindowAndSendsItsCommandAsItCame) {
    struct Case {
        const char* control;  // the button's text, or the title bar's close control
        const char* sent;
    };
    // Closing with × is an answer too: it sends the same command as Decline, so the server is not
    // left waiting.
    const Case cases[] = {{"Accept", "#pjoin^3^4021"}, {"Decline", "#pjoin^4^4021"}, {"×", "#pjoin^4^4021"}};
    for (const auto& c : cases) {
        App().HandleGameWindowPacket(GamePacket("dlgi #pjoin^3^4021 #pjoin^4^4021 PARTY_JOIN_REQUEST Brin"));
        ASSERT_EQ(InvitationTitle(), "Party") << c.control;
        // Holding a reference of its own lets the test ask the overlay for its parent after the
        // app has dropped it.
        const ElementRef overlay = App().playerInvitation->playerInvitation;
        EXPECT_EQ(page->Children().back(), overlay) << "over the HUD and any game window";
        ui::Button* control = nullptr;
        for (auto* button : overlay->QueryAll<ui::Button>()) {
            if (button->Text() == c.control) control = button;
        }
        ASSERT_NE(control, nullptr) << c.control;
        // A tap beside the window does nothing.
        ui::ClickEvent beside;
        overlay->SendEvent(beside);
        ASSERT_EQ(InvitationTitle(), "Party");
        connection->sent.clear();
        ui::ClickEvent click;
        control->SendEvent(click);
        headless.Step();
        // Only packets beginning with # are compared, which leaves out anything else the app may
        // send during the step. The equality also catches an answer sent twice.
        EXPECT_EQ(connection->SentStartingWith({"#"}), std::vector<std::string>{c.sent}) << c.control;
        EXPECT_EQ(App().playerInvitation->playerInvitation, nullptr) << c.control;
        EXPECT_EQ(overlay->Parent(), nullptr) << c.control;
    }

    // A newer invitation replaces the shown one unanswered; after the connection is lost an answer sends nothing.
    App().HandleGameWindowPacket(GamePacket("dlgi #pjoin^3^4021 #pjoin^4^4021 PARTY_JOIN_REQUEST Brin"));
    const ElementRef first = App().playerInvitation->playerInvitation;
    connection->sent.clear();
    App().HandleGameWindowPacket(GamePacket("dlgi #pjoin^3^4022 #pjoin^4^4022 PARTY_JOIN_REQUEST Oak"));
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_TRUE(connection->SentStartingWith({"#pjoin"}).empty());
    // Without a game the window stays up, and its answer must still close it.
    App().game.reset();
    const ElementRef second = App().playerInvitation->playerInvitation;
    // The loop stops at the first Accept, because that click already takes the window down.
    for (auto* button : second->QueryAll<ui::Button>()) {
        if (button->Text() != "Accept") continue;
        ui::ClickEvent click;
        button->SendEvent(click);
        break;
    }
    EXPECT_EQ(App().playerInvitation->playerInvitation, nullptr);
    EXPECT_TRUE(connection->SentStartingWith({"#pjoin"}).empty());
}

TEST_F(InvitationRoutingTest, AFamilyInvitationIsOneQuestionAnsweredOnlyOutsideAFamily) {
    // The id 3000000000 is above 2147483647, the largest signed 32-bit value, so it must pass
    // through unharmed for the commands to come back as they were.
    App().HandleGameWindowPacket(GamePacket("dlgi #gjoin^1^3000000000 #gjoin^2^3000000000 FAMILY_JOIN_REQUEST Oak"));
    ASSERT_EQ(App().notices->noticeDialogs.size(), 1u);
    // This refers to an element inside the notice list, so it holds only until the list is
    // changed; the Reset further down ends its use.
    const auto& question = App().notices->noticeDialogs[0];
    EXPECT_EQ(question.Message, "Oak invites you to the family.");
    EXPECT_EQ(question.Accept, "#gjoin^1^3000000000");
    EXPECT_EQ(question.Decline, "#gjoin^2^3000000000");
    ASSERT_TRUE(question.CanAccept);
    EXPECT_TRUE(question.CanAccept());
    // CanAccept looks at the family when it is called, not when the question was queued: the same
    // question turns from acceptable to not once an id is set.
    App().family->familyId = 12;
    EXPECT_FALSE(question.CanAccept());
    EXPECT_EQ(InvitationTitle(), "");

    // Not the invitation form: the generic notices queue the server's question as it is.
    for (const char* packet :
         {"dlgi #gjoin^1^0 #gjoin^2^0 FAMILY_JOIN_REQUEST Oak", "dlgi #gjoin^1^7 #gjoin^2^8 FAMILY_JOIN_REQUEST Oak",
          "dlgi #gjoin^1^7 #gjoin^2^7 FAMILY_JOIN_REQUEST Oak Elm"}) {
        App().notices->Reset();
        App().HandleGameWindowPacket(GamePacket(packet));
        ASSERT_EQ(App().notices->noticeDialogs.size(), 1u) << packet;
        // Id 0, the differing ids 7 and 8, and the extra field Elm each break the form. The absent
        // CanAccept tells a plain queued question from a recognized family invitation, since both
        // add one notice.
        EXPECT_FALSE(App().notices->noticeDialogs[0].CanAccept) << packet;
    }
}

TEST_F(InvitationRoutingTest, AFriendRequestOpensItsWindowWhoseAnswerSendsTheReply) {
    for (const char* reply : {"#fins^1^42", "#fins^2^42"}) {
        // %5E is the percent code of ^, which stands for a space in a name: Jean%5EPaul is shown
        // as Jean Paul.
        App().HandleGameWindowPacket(GamePacket("dlgi #fins^1^42 #fins^2^42 FRIEND_REQUEST Jean%5EPaul"));
        EXPECT_TRUE(App().notices->noticeDialogs.empty());
        ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::FriendRequest);
        const ElementRef overlay = App().gameWindows->Overlay();
        EXPECT_EQ(overlay->Query<ui::Label>({}, "window-title")->Text(), "Friend request");
        EXPECT_EQ(overlay->Query<ui::Label>({}, "body-copy")->Text(), "Jean Paul wants to add you as a friend.");
        const auto buttons = overlay->Query({}, "quest-actions")->QueryAll<ui::Button>();
        ASSERT_EQ(buttons.size(), 2u);
        connection->sent.clear();
        ui::ClickEvent click;
        // The buttons are picked by position, so this also fixes their order: accepting first,
        // declining second.
        buttons[std::string(reply) == "#fins^1^42" ? 0 : 1]->SendEvent(click);
        EXPECT_EQ(connection->sent, std::vector<std::string>{reply});
        EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
    }

    // Not the request form, or no HUD page shown: the generic notices ask the question.
    App().panel->Root().Remove(*page);
    for (const char* packet :
         {"dlgi #fins^1^42 #fins^2^42 FRIEND_REQUEST Brin", "dlgi #fins^1^42 #fins^2^43 FRIEND_REQUEST Brin",
          "dlgi #fins^1^42 #fins^2^42 FRIEND_REQUEST Brin Oak"}) {
        App().notices->Reset();
        App().HandleGameWindowPacket(GamePacket(packet));
        EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None) << packet;
        EXPECT_EQ(App().notices->noticeDialogs.size(), 1u) << packet;
        // The page returns after the first round. The first packet is therefore well formed but
        // has no page to show on, while the other two have the page and fail on their form: 42
        // against 43, and the extra field Oak.
        App().panel->Root().Add(page);
    }
}

}  // namespace
}  // namespace quorvel
