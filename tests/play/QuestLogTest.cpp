/*
 * Feeds quest packets to the app and checks what the quest log keeps, what the tracker and the
 * journal show, and what the journal's buttons send. Packets update the log's state by slot, and
 * the elements are read back by class name after a frame has run. Most cases build on the state
 * left by the packet before them, so their order matters. Rewards combine amounts sent by the
 * server with entries of the content catalog.
 */
#include "play/QuestLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "content/MobileItems.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;
using Line = QuestLog::RewardLine;

class QuestLogTest : public ::testing::Test {
protected:
    void SetUp() override { connection = &headless.EnterWorld(77); }

    MobileApp& App() { return headless.App(); }
    QuestLog& Log() { return *App().questLog; }
    // Hands the line straight to the app's packet handler and then runs a frame, so that the
    // elements read next reflect the packet.
    void Receive(const std::string& line) {
        App().HandlePacket(line);
        headless.Step();
    }
    ui::Element& Body() { return *Log().questBody; }
    template <class T = ui::Label>
    Texts TextsOf(const ui::Element& root, std::string_view className) {
        Texts texts;
        for (const T* label : root.QueryAll<T>({}, className)) texts.push_back(label->Text());
        return texts;
    }
    // A reference cannot report a missing button, so a miss records a failure and returns the
    // first button to let the test go on. That needs at least one button in the body.
    ui::Button& ButtonNamed(const std::string& text) {
        for (ui::Button* button : Body().QueryAll<ui::Button>()) {
            if (button->Text() == text) return *button;
        }
        ADD_FAILURE() << "no button " << text;
        return *Body().QueryAll<ui::Button>().front();
    }
    // The prefix may end in a space to tell packets apart: "qt " matches "qt 1 1101" but not
    // "qt_abt 1".
    Texts Sent(std::string_view prefix) const {
        Texts sent;
        for (const std::string& packet : connection->sent) {
            if (packet.starts_with(prefix)) sent.push_back(packet);
        }
        return sent;
    }

    HeadlessApp headless;
    RecordingConnection* connection = nullptr;
};

TEST_F(QuestLogTest, TheTrackerFollowsTheLowestSlotAndTheJournalListsEverySlot) {
    // Each record starts with slot and quest and ends with progress and goal: 3.1203.0.0.2.5 is
    // quest 1203 in slot 3 at 2/5. Slot 3 is sent first on purpose, so that picking slot 1 cannot
    // come from packet order.
    Receive("qstlist 3.1203.0.0.2.5 1.1100.0.0.0.0");
    ASSERT_TRUE(Log().questTracker);
    EXPECT_TRUE(Log().questTracker->IsDisplayed());
    EXPECT_EQ(Log().questTrackerTitle->Text(), "A Warden's Welcome");
    EXPECT_EQ(Log().questTrackerObjective->Text(), "Speak with the Warden by the field's gate.");
    // Quest 1100 came with 0 of 0, which leaves no progress to show.
    EXPECT_FALSE(Log().questTrackerProgress->IsDisplayed());

    headless.Tap(*Log().questTracker);
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::Quests);
    // Quest 1203 is shown by its number in place of a title, and the progress is added to a row
    // only where there is some.
    EXPECT_EQ(TextsOf<ui::Button>(Body(), "quest-row"), (Texts{"A Warden's Welcome", "Quest 1203   2/5"}));
    EXPECT_EQ(TextsOf<ui::Button>(Body(), "quest-selected"), Texts{"A Warden's Welcome"});

    struct Case {
        const char* packet;
        const char* tracked;
        const char* progress;
    };
    // Each packet acts on the result of the one before. The skipped ones would put quest 1101 in
    // the tracker if they were taken; the last one does, because slot 2 is lower than slot 3.
    const Case cases[] = {
        {"qsti 1.0.0.0.0.0", "Quest 1203", "2/5"},           // slot 1 emptied: the tracker moves to slot 3
        {"qsti 0.1101.0.0.1", "Quest 1203", "2/5"},          // five parts: skipped
        {"qsti -1.1101.0.0.1.5", "Quest 1203", "2/5"},       // a negative slot: skipped
        {"qsti 2.1101.0.0.3.5.extra", "Slime Trouble", "3/5"},  // extra parts ignored
    };
    for (const Case& c : cases) {
        Receive(c.packet);
        EXPECT_EQ(Log().questTrackerTitle->Text(), c.tracked) << c.packet;
        EXPECT_EQ(Log().questTrackerProgress->Text(), c.progress) << c.packet;
        EXPECT_TRUE(Log().questTrackerProgress->IsDisplayed()) << c.packet;
    }
    EXPECT_EQ(TextsOf<ui::Button>(Body(), "quest-row"), (Texts{"Slime Trouble   3/5", "Quest 1203   2/5"}))
        << "redrawn while open";

    // A list without records is a valid, empty list: it clears the slots instead of being skipped.
    Receive("qstlist");
    EXPECT_FALSE(Log().questTracker->IsDisplayed());
    EXPECT_EQ(TextsOf(Body(), "game-pane-title"), Texts{"No active quests."});
}

TEST_F(QuestLogTest, StepsStopAtTheChapterEndAndRewardsComeFromServerAndCatalog) {
    Receive("qstlist 0.1100.0.0.0.0");
    Log().OpenQuestLog();
    headless.Step();
    // Titles and objectives alternate, two labels for each quest, starting from 1100.
    const Texts chain{"A Warden's Welcome",   "Speak with the Warden by the field's gate.",
                      "Slime Trouble",        "Defeat 5 Meadow Slimes in Greenhill Field.",
                      "Tusks for the Smith",  "Bring 3 Boar Tusks to the Smith in the Village Square.",
                      "The Ember in the Dark", "Calm the Ember Wisp that haunts the field at dusk."};
    ui::Element* steps = Body().Query({}, "quest-step-list");
    ASSERT_NE(steps, nullptr);
    Texts shown;
    for (const ui::Label* label : steps->QueryAll<ui::Label>()) shown.push_back(label->Text());
    EXPECT_EQ(shown, chain);

    Receive("qstchap 1101");
    shown.clear();
    // The list is looked up again because the packet may have redrawn the body, which would leave
    // the earlier pointer stale.
    for (const ui::Label* label : Body().Query({}, "quest-step-list")->QueryAll<ui::Label>()) {
        shown.push_back(label->Text());
    }
    // With the chapter ending at 1101 only the quests 1100 and 1101 remain, which is four labels.
    EXPECT_EQ(shown, Texts(chain.begin(), chain.begin() + 4));
    Receive("qstchap 1101 9");
    EXPECT_EQ(Log().questChapterEnd, 1101) << "another field count changes nothing";

    // Gold 0 is not listed; the catalog's kind-8 reward gives its two items.
    Receive("qstqty 1100.0.250.x.7 0.5.5.5.5 1100.1.2.3");
    // A line holds item id, label, amount and icon. Amounts such as XP have id 0 and an icon;
    // items have their id and icon 0.
    EXPECT_EQ(Log().QuestRewards(1100),
              (std::vector<Line>{{0, "XP", 250, QuestLog::XpIcon},
                                 {0, "Reputation", 7, QuestLog::ReputationIcon},
                                 {1001, MobileItems::NameOf(1001), 1, 0},
                                 {1003, MobileItems::NameOf(1003), 1, 0}}));
    EXPECT_EQ(TextsOf(Body(), "quest-reward-amount"), (Texts{"250", "7", "1", "1"}));
    // Four rewards still draw five slots, the last one without an amount.
    EXPECT_EQ(Body().QueryAll({}, "quest-reward-slot").size(), 5u);
    EXPECT_TRUE(Body().QueryAll({}, "quest-reward-page").empty());
}

TEST_F(QuestLogTest, SevenRewardsPageByFive) {
    Receive("qstlist 0.1200.0.0.0.0");
    Receive("qstqty 1200.1000.2000.3000.4000");
    Log().OpenQuestLog();
    headless.Step();
    // Four scalars, a level (kind 18) and two items (kind 8).
    ASSERT_EQ(Log().QuestRewards(1200).size(), 7u);
    const auto pages = Body().QueryAll<ui::Button>({}, "quest-reward-page");
    // The first button goes back and the second forward, and each is disabled where there is no
    // further page.
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_FALSE(pages[0]->EnabledSelf());
    EXPECT_TRUE(pages[1]->EnabledSelf());
    EXPECT_EQ(TextsOf(Body(), "quest-reward-amount"), (Texts{"1,000", "2,000", "3,000", "4,000", "1"}));
    headless.Tap(*pages[1]);
    // The same button pointers are used after the tap, so turning a page must keep these buttons
    // and not build new ones.
    EXPECT_TRUE(pages[0]->EnabledSelf());
    EXPECT_FALSE(pages[1]->EnabledSelf());
    // Seven rewards less the five of the first page leave two, the catalog's items.
    EXPECT_EQ(TextsOf(Body(), "quest-reward-amount"), (Texts{"1", "1"}));
    EXPECT_EQ(Body().QueryAll({}, "quest-reward-slot").size(), 5u);
    // The first slot now stands for the sixth reward, so the detail shows that the page offset is
    // applied to taps as well.
    headless.Tap(*Body().QueryAll({}, "quest-reward-slot").front());
    EXPECT_EQ(TextsOf(Body(), "quest-detail"), Texts{MobileItems::NameOf(5675) + " × 1"});
}

TEST_F(QuestLogTest, CatalogRewardsShorterThanTheirKindNeedsAreSkipped) {
    struct Case {
        MobileQuestContent::Reward reward;
        std::int32_t playerClass;
        std::vector<Line> lines;
    };
    // For kind 14, class 0 with a fifth value of 0 gives item 14, and class 2 with a fifth value
    // of 1 gives item 12. Without the fifth value the same list gives no line. Kind 19 needs only
    // one value and turns its 0 into one job level.
    const Case cases[] = {
        {{1, 14, {11, 12, 13, 14, 0}}, 0, {{14, MobileItems::NameOf(14), 1, 0}}},
        {{1, 14, {11, 12, 13, 14, 1}}, 2, {{12, MobileItems::NameOf(12), 1, 0}}},
        {{1, 14, {11, 12, 13, 14}}, 2, {}},
        {{1, 7, {21, 0, 0, 0}}, 0, {}},
        {{1, 17, {}}, 0, {}},
        {{1, 19, {0}}, 0, {{0, "Job level", 1, QuestLog::JobXpIcon}}},
        {{1, 3, {1, 2, 3, 4, 5}}, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MobileQuestContent::Lines(c.reward, c.playerClass), c.lines) << c.reward.Type;
    }
}

TEST_F(QuestLogTest, ActionsSendAndTheirResultsBecomeTheNotice) {
    Receive("qstlist 1.1101.0.0.1.5");
    Log().OpenQuestLog();
    headless.Step();
    // The quest stands at 1/5 and the packet is sent all the same; the refusal comes from the
    // server's result.
    headless.Tap(ButtonNamed("Complete"));
    EXPECT_EQ(Sent("qt "), Texts{"qt 1 1101"});

    struct Case {
        const char* packet;
        const char* notice;
    };
    // A reason without a text of its own, such as busy, gets the general refusal. The two packets
    // after it are ignored, so they must follow a case whose notice they could have changed.
    const Case cases[] = {
        {"qop complete failed objectives_incomplete", "The quest objectives are still incomplete."},
        {"qop abandon failed main_quest_cannot_be_abandoned", "Main quests cannot be abandoned."},
        {"qop complete failed quest_not_active", "This quest is no longer active."},
        {"qop complete failed busy", "The channel refused the quest action."},
        {"qop complete completed", "The channel refused the quest action."},  // three fields: nothing changes
        {"qop wear completed x", "The channel refused the quest action."},      // not a quest action
        {"qop abandon completed x", "Quest abandoned."},
        {"qop complete completed x", "Quest completed."},
    };
    for (const Case& c : cases) {
        Receive(c.packet);
        EXPECT_EQ(Log().questNotice.value_or(""), c.notice) << c.packet;
        EXPECT_EQ(TextsOf(Body(), "quest-detail"), Texts{c.notice}) << c.packet;
    }
    // Opened anew, as from the game menu, the journal no longer says what the last action did.
    Log().OpenQuestLog();
    headless.Step();
    EXPECT_EQ(TextsOf(Body(), "quest-detail"), Texts{""});
    EXPECT_FALSE(Log().questNotice);

    // Abandon asks first; a quest moved into the slot meanwhile is not abandoned.
    headless.Tap(ButtonNamed("Abandon"));
    EXPECT_EQ(TextsOf(Body(), "quest-detail"), Texts{"Abandon Slime Trouble?"});
    // With the question open, the button named "Abandon" is the one that confirms.
    headless.Tap(ButtonNamed("Abandon"));
    EXPECT_EQ(Sent("qt_abt"), Texts{"qt_abt 1"});
    headless.Tap(ButtonNamed("Abandon"));
    ui::Button* confirm = Body().Query<ui::Button>({}, "game-menu-leave");
    ASSERT_NE(confirm, nullptr);
    // The shared pointer keeps the button alive even if the packet redraws the body, so the late
    // click still has a target.
    const auto held = std::static_pointer_cast<ui::Button>(confirm->Shared());
    // Goes to the handler directly and not through Receive, so that no frame runs between the
    // packet and the click.
    App().HandlePacket("qsti 1.1102.0.0.0.3");
    // The question drawn before the packet, answered late.
    ui::ClickEvent click;
    held->SendEvent(click);
    // The abandon packet carries no quest id, so the client has to notice that the slot now holds
    // 1102 and not the 1101 it asked about.
    EXPECT_EQ(Sent("qt_abt"), Texts{"qt_abt 1"});
    EXPECT_EQ(TextsOf<ui::Button>(Body(), "quest-row"), Texts{"Tusks for the Smith   0/3"});
}

TEST_F(QuestLogTest, TheResetForgetsTheQuestsAndHidesTheTracker) {
    Receive("qstlist 1.1101.0.0.1.5");
    Receive("qstchap 1102");
    const ElementRef tracker = Log().questTracker;
    ASSERT_TRUE(tracker && tracker->IsDisplayed());
    ui::Element* parent = tracker->Parent();
    ASSERT_NE(parent, nullptr);
    Log().ResetQuestLog();
    headless.Step();
    EXPECT_TRUE(Log().liveQuests.empty());
    // No selection is -1 because 0 is a valid slot.
    EXPECT_EQ(Log().selectedQuestSlot, -1);
    EXPECT_EQ(Log().questChapterEnd, 0);
    EXPECT_EQ(Log().questTracker, tracker) << "kept on the HUD for the next session";
    EXPECT_FALSE(tracker->IsDisplayed());
    // A single tracker under the same parent shows that the reset and the following frame did not
    // add a second one.
    EXPECT_EQ(parent->QueryAll({}, "quest-tracker").size(), 1u);
}

}  // namespace
}  // namespace quorvel
