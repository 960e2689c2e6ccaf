/*
 * Feeds server packets to a headless app and checks what the friends window, the mentorship data
 * and the outgoing packets look like afterwards. The fixture enters the world as one player and
 * attaches a HUD page; `Receive` then injects a packet and `Click` a tap, and both step the app
 * before returning. `Rows` and `Actions` read the live element tree, while other checks look
 * straight at the contact maps, the selection and the recorded sends. Elements are looked up again
 * after most changes, so the tests hold few widget pointers across steps.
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
#include "play/TargetHud.h"
#include "social/Chat.h"
#include "social/Friends.h"
#include "social/Mentorship.h"
#include "support/HeadlessApp.h"
#include "support/UiQueries.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;
constexpr std::int32_t Me = 77;

// The friends window of a player in the world, its packets through a recording connection.
class FriendsTest : public testing::Test {
protected:
    // The page has to be in the panel's tree before `AttachGameMenu` gets it, and the world must
    // be entered before either.
    FriendsTest() : connection(&headless.EnterWorld(Me)) {
        const ElementRef page = MobileUi::Element("hud");
        headless.App().panel->Root().Add(page);
        headless.App().AttachGameMenu(page);
    }

    Friends& F() { return *headless.App().friends; }
    Mentorship& M() { return *headless.App().mentorship; }
    // Steps twice after delivery, whereas `Click` steps once. A test that needs a further step
    // after a tap adds its own.
    void Receive(const std::string& packet) {
        connection->Receive(packet);
        headless.Step();
        headless.Step();
    }
    // Takes the placeholder label as well as the names, so an empty or loading list reads as one
    // line of text instead of no rows. Other labels in a row, such as card details, are skipped.
    Texts Rows() {
        Texts rows;
        for (ui::Label* label : F().friendsRows->QueryAll<ui::Label>()) {
            if (label->HasClass("friends-name") || label->HasClass("friends-empty")) rows.push_back(label->Text());
        }
        return rows;
    }
    Texts Actions() {
        Texts labels;
        for (ui::Button* button : F().friendsActions->QueryAll<ui::Button>()) labels.push_back(button->Text());
        return labels;
    }
    void Click(ui::Element* element) {
        // A fatal assertion leaves only this helper, not the test that called it. A missing row or
        // button is thus reported here without being dereferenced, and the test runs on.
        ASSERT_NE(element, nullptr);
        SendClick(*element);
        headless.Step();
    }
    ui::Element* Row(std::int32_t id) {
        for (ui::Element* row : F().friendsRows->QueryAll<ui::Element>()) {
            // The pointer form of `any_cast` gives null when the user data is empty or of another
            // type, so elements that carry no id are passed over instead of throwing.
            const auto* carried = std::any_cast<std::int32_t>(&row->UserData());
            if (row->HasClass("friends-row") && carried && *carried == id) return row;
        }
        return nullptr;
    }
    ui::Button* Action(const std::string& text) {
        for (ui::Button* button : F().friendsActions->QueryAll<ui::Button>()) {
            if (button->Text() == text) return button;
        }
        return nullptr;
    }

    // Must stay declared above `connection`, because members are initialised in declaration order
    // and `connection` is taken from this object.
    HeadlessApp headless;
    RecordingConnection* connection;
};

TEST_F(FriendsTest, TheListsKeepOnlyWellFormedEntries) {
    // The parts are id, a flag that must be 0 here, online, name and an optional level. 7 falls to
    // its flag, 8 to a sixth part, 9 to an online value of 2, 0 to its id and 10 to its empty
    // name, which leaves 5 and 6.
    Receive("finit 5|0|1|Zed|30 6|0|0|amy 7|1|1|Skip 8|0|1|Six|1|2 9|0|2|Bad 0|0|1|Zero 10|0|1| 6|0|1|Amy|12");
    ASSERT_EQ(F().friendContacts.size(), 2u);
    EXPECT_EQ(F().friendContacts[6].Name, "Amy") << "a later entry replaces an earlier";
    EXPECT_EQ(F().friendContacts[6].Level, 12);
    // Parts are id, online and an optional level. `5.0` changes only the online state, `6.0.40`
    // also sets the level, 99 is no contact and is not added, and the malformed `6.x` leaves 6 at
    // level 40.
    Receive("finfo 5.0 6.0.40 99.1 6.x");
    EXPECT_FALSE(F().friendContacts[5].Online);
    EXPECT_EQ(F().friendContacts[5].Level, 30) << "two parts keep the level";
    EXPECT_EQ(F().friendContacts[6].Level, 40);
    EXPECT_FALSE(F().friendContacts.contains(99));
    // Only the first bar separates id from name, so the rest of `Foe|x` stays in the name. `4|`
    // has no name and `x` is no number; 3 and 12 remain.
    Receive("blinit 3|Foe|x 4| x|Bad 12|Mob");
    ASSERT_EQ(F().blockedContacts.size(), 2u);
    EXPECT_EQ(F().blockedContacts[3], "Foe|x");
}

TEST_F(FriendsTest, TheTabsListAndOfferTheirCommands) {
    Receive("finit 5|0|1|Zed|30 6|0|0|amy 7|0|1|Bob");
    Receive("blinit 3|Foe");
    F().OpenFriendsWindow();
    EXPECT_EQ(Rows(), (Texts{"Bob", "Zed (Lv. 30)", "amy"})) << "online first, then by name";
    Click(Row(5));
    EXPECT_TRUE(Row(5)->HasClass("friends-row-selected"));
    EXPECT_EQ(Actions(), (Texts{"Chat", "Whisper", "Visit Miniland", "Delete"}));
    EXPECT_EQ(connection->SentStartingWith({"mentor menu"}), (Texts{"mentor menu 5"}));
    // The packet arrives while 5 is still selected, and the action list has to follow without
    // another tap.
    Receive("finfo 5.0");
    EXPECT_EQ(Actions(), (Texts{"Delete"})) << "offline: only delete";
    Click(Action("Delete"));
    EXPECT_EQ(connection->SentStartingWith({"fdel"}), (Texts{"fdel 5"}));
    // The selection is dropped on the tap itself, with no answer from the server. 0 can mean
    // "none" because entries with id 0 never become contacts.
    EXPECT_EQ(F().selectedContact, 0);

    Click(F().friendsTabs[1].get());
    EXPECT_EQ(Rows(), (Texts{"Foe"}));
    Click(Row(3));
    EXPECT_EQ(Actions(), (Texts{"Delete"}));
    Click(Row(3));
    EXPECT_TRUE(Actions().empty()) << "a second tap clears the selection";

    TargetHud& targets = *headless.App().targetHud;
    // One entity for each relation: 3 is blocked, 7 is a friend, 44 is neither, and `Me` is the
    // player, who must not appear in the third tab's rows.
    targets.targetEntities[{1, 3}] = std::make_shared<TargetHud::TargetEntity>(TargetHud::TargetEntity{.Name = "Foe"});
    targets.targetEntities[{1, 7}] =
        std::make_shared<TargetHud::TargetEntity>(TargetHud::TargetEntity{.Name = "Bob", .Level = 9});
    targets.targetEntities[{1, 44}] = std::make_shared<TargetHud::TargetEntity>(TargetHud::TargetEntity{.Name = "Cal"});
    targets.targetEntities[{1, Me}] = std::make_shared<TargetHud::TargetEntity>(TargetHud::TargetEntity{.Name = "Me"});
    Click(F().friendsTabs[2].get());
    EXPECT_EQ(Rows(), (Texts{"Bob", "Cal", "Foe"}));
    Click(Row(3));
    EXPECT_TRUE(Actions().empty()) << "a blocked player gets nothing";
    Click(Row(7));
    EXPECT_EQ(Actions(), (Texts{"Block", "Invite party", "Exchange", "Whisper"}));
    Click(Row(44));
    EXPECT_EQ(Actions(), (Texts{"Add friend", "Block", "Invite party", "Exchange", "Whisper"}));
    // Erased by hand before the packet arrives, so the refresh finds the selected target gone and
    // must empty the actions.
    targets.targetEntities.erase({1, 44});
    Receive("out 1 44");
    EXPECT_TRUE(Actions().empty());
}

TEST_F(FriendsTest, PrivateTalkSendsTheCleanedTextAndNotesIt) {
    Receive("finit 5|0|1|Zed|30");
    F().OpenFriendTalk(5, "Zed");
    const ElementRef overlay = headless.App().gameWindows->Overlay();
    auto* field = overlay->Query<ui::TextField>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->MaxLength(), 120u);
    ui::Button* send = nullptr;
    for (ui::Button* button : overlay->QueryAll<ui::Button>()) {
        if (button->Text() == "Send") send = button;
    }
    // Spaces alone clean to nothing, so no packet goes out. The window stays open, and the same
    // field and button are used again below.
    field->SetValue("    ");
    Click(send);
    EXPECT_TRUE(connection->SentStartingWith({"btk"}).empty());
    // 71 characters fit the field's 120, but only the first 60 are sent, so the accented letter at
    // the end is cut off.
    field->SetValue(std::string(70, 'a') + "\xC3\xA9");
    Click(send);
    headless.Step();
    EXPECT_EQ(connection->SentStartingWith({"btk"}), (Texts{"btk 5 " + std::string(60, 'a')}));
    EXPECT_EQ(headless.App().gameWindows->Overlay(), nullptr);
    ASSERT_FALSE(headless.App().chat->chatHistory.empty());
    EXPECT_EQ(headless.App().chat->chatHistory.back().Channel, 5);
}

TEST_F(FriendsTest, MentorshipPeersAreReadStrictly) {
    // Parts are role, id, name, level, status and channel, exactly six. A channel of 0 passes
    // while -1 and 128 fail, and one bad part refuses the whole peer.
    struct Case {
        const char* token;
        bool valid;
    } cases[] = {{"mentor|5|Zed|30|available|3", true}, {"apprentice|6|Amy|0|busy|0", true},
                 {"mentor|5|Zed|30|away|3", false},     {"mentor|5|Zed|30|busy|128", false},
                 {"teacher|5|Zed|30|busy|1", false},    {"mentor|0|Zed|30|busy|1", false},
                 {"mentor|5|^|30|busy|1", false},       {"mentor|5|Zed|-1|busy|1", false},
                 {"mentor|5|Zed|30|busy|1|x", false},   {"mentor|5|Zed|30|disconnected|-1", false}};
    for (const Case& c : cases) {
        Mentorship::Mentor peer;
        EXPECT_EQ(Mentorship::TryMentorPeer(c.token, peer), c.valid) << c.token;
    }
    // The second entry with id 5 is dropped: the first one wins here, unlike in `finit`, where the
    // later one does.
    Receive("mentor_list mentor|5|Zed|30|available|3 apprentice|5|Dup|1|busy|0 apprentice|6|Amy|1|busy|0");
    ASSERT_EQ(M().mentors.size(), 2u);
    EXPECT_EQ(M().mentors[0].Name, "Zed");
    EXPECT_TRUE(M().MentorOnline());
    std::string seven = "mentor_list";
    // The packet name counts as a field, so seven peers make eight fields. The packet is dropped
    // whole and the earlier two peers stay.
    for (int id = 1; id <= 7; ++id) seven += Text::Format(" apprentice|{0}|P{0}|1|busy|0", id);
    Receive(seven);
    EXPECT_EQ(M().mentors.size(), 2u) << "more than 7 fields drop the packet";
    Receive("mentor_status 5 disconnected 0");
    EXPECT_FALSE(M().MentorOnline());
    // The channel is out of range, so the valid status beside it is not applied either.
    Receive("mentor_status 5 busy 128");
    EXPECT_EQ(M().mentors[0].Status, "disconnected");
}

TEST_F(FriendsTest, TheMentorSearchAsksOnlineCandidates) {
    Receive("finit 5|0|1|Zed|30 6|0|0|Amy 8|0|1|Bea");
    F().OpenFriendsWindow();
    Click(F().friendsTabs[Friends::MentorshipTab].get());
    // The placeholder stands until the first `mentor_list` arrives.
    EXPECT_EQ(Rows(), (Texts{"Loading mentorship…"}));
    Receive("mentor_list apprentice|9|Kid|5|available|2");
    EXPECT_EQ(Actions(), (Texts{"Find a mentor"}));
    EXPECT_EQ(Rows(), (Texts{"Apprentice · Kid (Lv. 5)"}));
    EXPECT_EQ(F().friendsRows->Query<ui::Label>({}, "mentorship-card-detail")->Text(), "Available · Channel 2");
    Receive("mentor_candidates 5 6");
    EXPECT_TRUE(M().mentorCandidates.empty()) << "no search running";
    Click(Action("Find a mentor"));
    EXPECT_EQ(connection->SentStartingWith({"mentor find"}).size(), 1u);
    // 6 is offline and `x` is no id, which leaves 8 and 5. Sorted by name, Bea comes before Zed,
    // so button 1 below asks 5.
    Receive("mentor_candidates 5 6 8 x");
    Texts asks;
    for (ui::Button* button : F().friendsRows->QueryAll<ui::Button>()) asks.push_back(button->Text());
    EXPECT_EQ(asks, (Texts{"Ask Bea", "Ask Zed"})) << "online friends only, by name";
    Click(F().friendsRows->QueryAll<ui::Button>()[1]);
    EXPECT_EQ(connection->SentStartingWith({"mentor request"}), (Texts{"mentor request 5"}));
    EXPECT_FALSE(M().findingMentor);
}

}  // namespace
}  // namespace quorvel
