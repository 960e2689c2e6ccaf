// The server's dialogs, questions and transient notices as the player meets them on the world HUD: drawn one at a
// time in arrival order, answered by taps that send the server's own reply commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileLanguage.h"
#include "app/MobileNotices.h"
#include "app/MobilePage.h"
#include "app/MobileUi.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "social/Chat.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// Every test starts with an app already in the world as player 77. Packets go straight to the
// window handler through Feed, and the helpers read the dialog now on screen from its element
// tree, so a check sees what the player would see rather than just the queue. Answers are tapped
// through the panel and show up as packets recorded by the connection.
class NoticesTest : public testing::Test {
protected:
    // Skips the connection and hands the line to the handler directly, so its effect on the queue
    // and the dialog can be checked in the very next statement.
    void Feed(const std::string& line) { app.HandleGameWindowPacket(GamePacket(line)); }

    // What the client sent back of the server's reply commands.
    Texts Replies() const {
        Texts replies;
        // The reply commands are told from the rest of the client's traffic by their leading "#".
        // They keep the order they were sent in, so a comparison with a list also checks the
        // order.
        for (const std::string& packet : connection.sent) {
            if (packet.starts_with("#")) replies.push_back(packet);
        }
        return replies;
    }
    std::string Title() const {
        // With no dialog up this gives "", so a failed expectation prints as a text mismatch
        // instead of dereferencing null.
        return Notices().noticeDialog ? Notices().noticeDialog->Query<ui::Label>({}, "window-title")->Text() : "";
    }
    std::string Copy() const {
        return Notices().noticeDialog ? Notices().noticeDialog->Query<ui::Label>({}, "notice-dialog-copy")->Text()
                                      : "";
    }
    Texts Buttons() const {
        Texts labels;
        if (!Notices().noticeDialog) return labels;
        // Labels come in tree order, which the packet table relies on: index 0 is the confirming
        // button and index 1 the refusing one.
        for (const ui::Button* button : Notices().noticeDialog->QueryAll<ui::Button>()) labels.push_back(button->Text());
        return labels;
    }
    // A tap on the dialog's button with that label, through the panel.
    void Press(const std::string& label) {
        // A fatal assertion here leaves only Press, not the test that called it. The checks after
        // the call still run and may fail as well.
        ASSERT_TRUE(Notices().noticeDialog) << label;
        for (ui::Button* button : Notices().noticeDialog->QueryAll<ui::Button>()) {
            // Returns straight after the tap. An answer closes the dialog, so the remaining button
            // pointers in the list must not be used again.
            if (button->Text() == label) return headless.Tap(*button);
        }
        FAIL() << "no button " << label;
    }
    MobileNotices& Notices() const { return *app.notices; }

    // Members are initialised in declaration order. The app and the connection both come from
    // headless, so it has to stay first, and EnterWorld runs here, before any test body.
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(77);
};

// Feeds each accepted packet once per button, so every answer is tried on a fresh dialog. A packet
// that must be dropped is fed once and has to leave both the queue and the screen empty.
TEST_F(NoticesTest, EachDialogPacketShowsItsDialogAndItsAnswersSendTheReplyCommands) {
    struct Case {
        const char* packet;
        const char* title;  // "" when the packet is dropped
        const char* copy;
        Texts buttons;
        Texts yes;  // replies sent by the first button
        // An empty list means the button closes the dialog and sends nothing. That holds for No
        // after "qna" and "qnaml", which carry one command only, whereas "dlg" carries one for
        // each button.
        Texts no;   // replies sent by the second
    };
    // The dropped rows set the parsing rules: a command needs "#" and something after it, a
    // leading number has to parse, the text may not be missing, and a message key has to be known.
    // The two "#rstart^1" rows differ in their second command: with "#revival^1" the dialog
    // appears, with "#rstart^0" it does not.
    const Case cases[] = {
        {"dlg #gate^1 #gate^0 Open the gate?", "Confirmation", "Open the gate?", {"Yes", "No"}, {"#gate^1"},
         {"#gate^0"}},
        {"dlg #rstart^1 #revival^1 Restart here?", "Confirmation", "Restart here?", {"Yes", "No"}, {"#rstart^1"},
         {"#revival^1"}},
        {"dlg #rstart^1 #rstart^0 Restart?", "", "", {}, {}, {}},
        {"dlg #gate^1 gate^0 Open?", "", "", {}, {}, {}},
        {"dlg #gate^1 #gate^0", "", "", {}, {}, {}},
        {"qna #guri^4 Use stone", "Confirmation", "Use stone", {"Yes", "No"}, {"#guri^4"}, {}},
        {"qna guri^4 Use stone", "", "", {}, {}, {}},
        {"qna # Use stone", "", "", {}, {}, {}},
        {"qnaml 3 #event^2 Join the race?", "Confirmation", "Join the race?", {"Yes", "No"}, {"#event^2"}, {}},
        {"qnaml three #event^2 Join?", "", "", {}, {}, {}},
        {"info", "", "", {}, {}, {}},
        {"info Welcome", "Information", "Welcome", {"OK"}, {}, {}},
        {"modal 1 Saved for later", "Information", "Saved for later", {"OK"}, {}, {}},
        {"modal x Saved", "", "", {}, {}, {}},
        {"infoi ITEM_PROTECTED", "Information", "This item is protected.", {"OK"}, {}, {}},
        {"infoi NO_SUCH_KEY", "", "", {}, {}, {}},
    };
    for (const Case& c : cases) {
        // For the first row, pass 0 taps Yes and expects "#gate^1", then pass 1 feeds the packet
        // again, taps No and expects "#gate^0". An "OK" row runs once, and a row without buttons
        // skips the loop.
        for (int answer = 0; answer < static_cast<int>(c.buttons.size()); ++answer) {
            // Clears what world entry and the previous pass sent, so that Replies holds this
            // answer alone.
            connection.sent.clear();
            Feed(c.packet);
            EXPECT_EQ(Title(), c.title) << c.packet;
            EXPECT_EQ(Copy(), c.copy) << c.packet;
            EXPECT_EQ(Buttons(), c.buttons) << c.packet;
            ASSERT_EQ(Notices().noticeDialog->Parent(), app.pages->Surface.get()) << c.packet;
            Press(c.buttons[answer]);
            EXPECT_EQ(Replies(), answer == 0 ? c.yes : c.no) << c.packet << " " << c.buttons[answer];
            EXPECT_FALSE(Notices().noticeDialog) << c.packet;
            EXPECT_TRUE(Notices().noticeDialogs.empty()) << c.packet;
        }
        if (c.buttons.empty()) {
            Feed(c.packet);
            EXPECT_TRUE(Notices().noticeDialogs.empty()) << c.packet;
            EXPECT_FALSE(Notices().noticeDialog) << c.packet;
        }
    }
}

TEST_F(NoticesTest, TheNoticesSpeakTheLanguageChosen) {
    const struct {
        const char* language;
        bool french;
        Texts buttons;
    } cases[] = {{"fr", true, {"Oui", "Non"}}, {"en", false, {"Yes", "No"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        MobileLanguage::Select(c.language);
        EXPECT_EQ(MobileNotices::FrenchNotices(), c.french);
        Feed("qna #guri^1 Ready?");
        EXPECT_EQ(Buttons(), c.buttons);
        // Refuses the question to empty the queue. Left open, it would still be on screen in the
        // next pass, and Buttons would read its old labels.
        Press(c.buttons[1]);
    }
}

TEST_F(NoticesTest, DialogsAppearOneAtATimeInArrivalOrder) {
    Feed("info First");
    Feed("qna #two^1 Second");
    ASSERT_EQ(Copy(), "First");
    // One arriving while another is shown waits behind it.
    Feed("dlg #three^1 #three^0 Third");
    // The dialog on screen stays in the queue until it is answered, so the size is three: "First"
    // showing and two waiting.
    EXPECT_EQ(Notices().noticeDialogs.size(), 3u);
    EXPECT_EQ(app.pages->Surface->QueryAll({}, "notice-dialog").size(), 1u) << "one dialog on screen";

    Press("OK");
    EXPECT_EQ(Copy(), "Second");
    Press("No");
    EXPECT_EQ(Copy(), "Third");
    Press("Yes");
    EXPECT_FALSE(Notices().noticeDialog);
    // Three dialogs were answered but one reply went out: "OK" has no command, and No on a "qna"
    // has none either.
    EXPECT_EQ(Replies(), Texts{"#three^1"});
}

TEST_F(NoticesTest, AQuestionWhoseCheckNoLongerHoldsClosesOnYesWithoutSending) {
    bool holds = true;
    // The check is true when the question is queued and false before the tap. It is captured by
    // reference, so the dialog can only notice the change by calling it again when Yes is pressed.
    Notices().QueueDialog("Use the potion?", "#u_i^1", std::nullopt, false, [&holds] { return holds; });
    holds = false;
    Press("Yes");
    EXPECT_FALSE(Notices().noticeDialog);
    EXPECT_TRUE(Replies().empty());
}

TEST_F(NoticesTest, ADialogStaysOverAWindowAndOutlivesItsClosing) {
    app.ToggleGameMenu();
    ASSERT_EQ(app.gameWindows->Panel(), GameMenuPanel::Menu);
    Feed("qna #guri^4 Use the stone?");
    ui::Element& page = *app.pages->Surface;
    // Later children are drawn over earlier ones, so being the last child of the page puts the
    // dialog above the menu.
    EXPECT_EQ(&page.ChildAt(page.ChildCount() - 1), Notices().noticeDialog.get()) << "over the open window";

    app.gameWindows->Close();
    // The dialog hangs on the page and not on the window, so closing the window must leave it in
    // place and still answerable.
    ASSERT_TRUE(Notices().noticeDialog);
    EXPECT_EQ(Notices().noticeDialog->Parent(), &page);
    Press("Yes");
    EXPECT_EQ(Replies(), Texts{"#guri^4"});
    EXPECT_EQ(app.gameWindows->Panel(), GameMenuPanel::None) << "the answer opens nothing";
}

TEST_F(NoticesTest, ANewHudPageShowsTheQueueAgainAndLeavingEmptiesIt) {
    Feed("dlg #a^1 #a^0 Stay?");
    Feed("info Later");
    // Kept as a bare address for comparison only, since the element behind it may be gone once the
    // new page is built.
    const ui::Element* before = Notices().noticeDialog.get();
    app.HandlePacket("at 77 2 24 30");  // a map change builds a new HUD page
    ASSERT_TRUE(Notices().noticeDialog);
    EXPECT_NE(Notices().noticeDialog.get(), before);
    EXPECT_EQ(Notices().noticeDialog->Parent(), app.pages->Surface.get());
    EXPECT_EQ(Copy(), "Stay?");
    // Rebuilding the page must neither lose an entry nor queue the shown one a second time.
    EXPECT_EQ(Notices().noticeDialogs.size(), 2u);
    Press("No");
    EXPECT_EQ(Copy(), "Later");
    EXPECT_EQ(Replies(), Texts{"#a^0"});

    // Holds its own reference, so the element's parent can still be read after the reset has
    // cleared noticeDialog.
    const ElementRef shown = Notices().noticeDialog;
    app.ResetGameWindows();
    EXPECT_EQ(shown->Parent(), nullptr);
    EXPECT_TRUE(Notices().noticeDialogs.empty());
    EXPECT_FALSE(Notices().noticeDialog);
    EXPECT_FALSE(Notices().page);
}

// Works without the fixture, which enters the world while it is being constructed and so could not
// queue anything earlier.
TEST(NoticesBeforeTheHud, DialogsQueuedBeforeTheHudAppearWithIt) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    // With no page to draw on, the dialog only waits in the queue until EnterWorld builds the HUD.
    app.notices->QueueDialog("Welcome back", std::nullopt, std::nullopt);
    EXPECT_FALSE(app.notices->noticeDialog);
    headless.EnterWorld(77);
    ASSERT_TRUE(app.notices->noticeDialog);
    EXPECT_EQ(app.notices->noticeDialog->Query<ui::Label>({}, "notice-dialog-copy")->Text(), "Welcome back");
}

TEST_F(NoticesTest, OnlyThePlayersOwnRevivalDismissesTheRevivalQuestions) {
    struct Case {
        const char* packet;
        bool dismissed;
    };
    // Each refused row differs from the accepted "revive 1 77 0" in one respect: another player's
    // id, a different last or first value, an extra field, or an id that is no number.
    const Case cases[] = {
        {"revive 1 78 0", false}, {"revive 1 77 1", false}, {"revive 0 77 0", false},
        {"revive 1 77 0 5", false}, {"revive 1 x 0", false}, {"revive 1 77 0", true},
    };
    for (const Case& c : cases) {
        // The queue is emptied before the dialog is closed, so that closing finds no next entry to
        // bring up.
        Notices().noticeDialogs.clear();
        Notices().CloseNoticeDialog();
        // One revival question is on screen and another waits behind an unrelated notice. A
        // dismissal therefore has to take both the shown and the queued one: three entries become
        // one, and "Between" moves up.
        Feed("dlg #revival^0 #revival^1 Revive here?");
        Feed("info Between");
        Feed("dlg #revival^0 #revival^1 Revive here?");
        Feed(c.packet);
        if (c.dismissed) {
            EXPECT_EQ(Copy(), "Between") << c.packet;
            EXPECT_EQ(Notices().noticeDialogs.size(), 1u) << c.packet;
        } else {
            EXPECT_EQ(Copy(), "Revive here?") << c.packet;
            EXPECT_EQ(Notices().noticeDialogs.size(), 3u) << c.packet;
        }
        while (Notices().noticeDialog) Notices().CloseNoticeDialog();
    }
    EXPECT_TRUE(Replies().empty()) << "a dismissal answers nothing";
}

TEST_F(NoticesTest, TheEventsEndTakesEventQuestionsAndAnnouncementsAndKeepsTheRest) {
    Feed("qnaml 1 #event^1 Join the race?");
    Feed("info Ordinary one");
    Feed("qnaml 2 #event^2 Join the hunt?");
    Feed("qna #guri^4 Ordinary two");
    Notices().AddTopNotice("EVENT_OPEN", "The race is open", nullptr, 60, 0);
    // Four dialogs are queued here, two of them event questions. The end of the event removes
    // those two, the first of which is on screen, so "Ordinary one" has to take its place.
    ASSERT_TRUE(Notices().eventQuestionOpen);
    Feed("esf");
    EXPECT_EQ(Copy(), "Ordinary one");
    EXPECT_FALSE(Notices().eventQuestionOpen);
    ASSERT_EQ(Notices().noticeDialogs.size(), 2u);
    // Index 0 is the dialog on screen, so the one still waiting is at index 1.
    EXPECT_EQ(Notices().noticeDialogs[1].Message, "Ordinary two");
    EXPECT_TRUE(Notices().topNotices.empty());
    // With an ordinary dialog on screen, a queued event question goes and the shown one stays.
    Feed("qnaml 3 #event^3 Join the dance?");
    Feed("esf");
    EXPECT_EQ(Copy(), "Ordinary one");
    EXPECT_EQ(Notices().noticeDialogs.size(), 2u);
    EXPECT_TRUE(Replies().empty());
}

TEST_F(NoticesTest, TransientNoticesShowForFourSecondsAndTheNewestReplacesTheLast) {
    // Keeps a reference to the label, to prove at the end that a map change reuses this same
    // element.
    const LabelRef label = Notices().transientNotice;
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Parent(), app.pages->Surface.get());
    EXPECT_FALSE(label->IsDisplayed());
    // The label lies over the HUD and must not catch taps meant for what is under it.
    EXPECT_EQ(label->GetPickingMode(), ui::PickingMode::Ignore);

    Feed("msg 0 Saved");
    headless.Step();
    EXPECT_TRUE(label->IsDisplayed());
    EXPECT_EQ(label->Text(), "Saved");
    EXPECT_FALSE(label->HasClass("notice-emphasis"));
    headless.Advance(3);
    Feed("msg 1 Watch out");
    EXPECT_EQ(label->Text(), "Watch out");
    EXPECT_TRUE(label->HasClass("notice-emphasis"));
    // The second notice came at 3 s, so this is 6.5 s: past the first one's end at 4 s but before
    // the second's at 7 s. The next 0.6 s lead to 7.1 s and hide it.
    headless.Advance(3.5);
    EXPECT_TRUE(label->IsDisplayed()) << "the second restarted the four seconds";
    headless.Advance(0.6);
    EXPECT_FALSE(label->IsDisplayed());
    EXPECT_FALSE(Notices().transientNoticeState.Message);

    // Runs once the previous notice has expired, so a message found here could only come from the
    // dropped line: a number that does not parse, a missing text or an unknown key.
    for (const char* dropped : {"msg x Saved", "msg 0", "msgi 0 NO_SUCH_KEY"}) {
        Feed(dropped);
        EXPECT_FALSE(Notices().transientNoticeState.Message) << dropped;
    }
    // Kept across maps while it lasts, on the label the HUD keeps.
    Feed("msgi 0 NOT_ENOUGH_MONEY");
    app.HandlePacket("at 77 2 24 30");
    headless.Step();
    EXPECT_EQ(Notices().transientNotice, label);
    EXPECT_TRUE(Notices().transientNotice->IsDisplayed());
    EXPECT_EQ(Notices().transientNotice->Text(), "You do not have enough gold.");
}

TEST_F(NoticesTest, MemoLinesGoToTheirChatChannel) {
    Feed("s_memo 4 The shop opens at noon");
    Feed("s_memo x Dropped");
    Feed("s_memo 4");
    // Of the three lines one is kept. The others lack a numeric channel or a text, and neither may
    // leave an empty entry in the history.
    ASSERT_EQ(app.chat->chatHistory.size(), 1u);
    EXPECT_EQ(app.chat->chatHistory[0].Channel, 4);
}

}  // namespace
}  // namespace quorvel
