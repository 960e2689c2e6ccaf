/*
 * Checks the specialist point curves as plain functions, then drives the points pane through a
 * headless app. The fixture enters the world and asks for a card's details; tests feed slinfo
 * packets, tap controls by their text and compare the pane's state with the packets in
 * connection.sent. Queued points stay local until Apply sends them, after which the pane waits for
 * a card with the new points or for the answer to its own repeated question. The last test covers
 * which reset questions are claimed.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileNotices.h"
#include "app/MobileUi.h"
#include "combat/Inspection.h"
#include "combat/Specialists.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

TEST(SpecialistCurves, LevelsFollowEachBranchsSegments) {
    struct Case {
        std::size_t branch;
        std::int32_t points;
        std::int32_t level;
    };
    // Pairs on both sides of a step pin the segments: branch 0 needs 10 points to go from 99 at
    // 400 to 100 at 410, and 411 adds nothing, while branch 1 goes from 94 at 360 to 95 at 368.
    const Case cases[] = {{0, 0, 0},     {0, 10, 10},  {0, 11, 10},  {0, 28, 19},  {0, 400, 99}, {0, 410, 100},
                          {0, 411, 100}, {1, 360, 94}, {1, 361, 94}, {1, 368, 95}, {1, 400, 99}, {1, 401, 99},
                          {1, 410, 100}, {2, 20, 20},  {2, 21, 20},  {3, 331, 90}, {3, 410, 100}};
    for (const Case& c : cases) {
        EXPECT_EQ(Specialists::SpecialistBranchLevel(c.branch, c.points), c.level) << c.branch << " " << c.points;
    }
    // No curve ever falls when a point is added.
    for (std::size_t branch = 0; branch < Specialists::Branches; ++branch) {
        for (std::int32_t points = 1; points <= Specialists::SpecialistPointCap; ++points) {
            ASSERT_GE(Specialists::SpecialistBranchLevel(branch, points),
                      Specialists::SpecialistBranchLevel(branch, points - 1))
                << branch << " " << points;
        }
    }
}

TEST(SpecialistCurves, TheNextLevelCosts) {
    struct Case {
        std::size_t branch;
        std::int32_t points;
        std::int32_t cost;
    };
    // The cost is the points missing to the next level: branch 0 is level 10 at 10 points and
    // still at 11, so the next level costs 2. At 410 the last level is reached and the cost is 0.
    const Case cases[] = {{0, 0, 1}, {0, 10, 2}, {0, 400, 10}, {0, 410, 0}, {1, 360, 8}, {2, 20, 2}, {3, 330, 8}};
    for (const Case& c : cases) {
        EXPECT_EQ(Specialists::SpecialistNextCost(c.branch, c.points), c.cost) << c.branch << " " << c.points;
    }
}

// A worn card's details with its points arrive into the inspection's point host.
class SpecialistPaneTest : public testing::Test {
protected:
    // 77 is the id a reset question must carry to be claimed.
    SpecialistPaneTest() : connection(headless.EnterWorld(77)) {
        host = MobileUi::Element("");
        headless.App().panel->Root().Add(host);
        headless.App().inspection->RequestInspection(
            "eqinfo 0 12", 61, false, [this](const std::string& text) { shown.push_back(text); }, 12, host, nullptr);
        // Lets the request go out before the record is cleared, so that tests compare only packets
        // they cause themselves.
        headless.Step();
        connection.sent.clear();
    }
    // Only the points left and the four branches' points vary; 9001 is the number that comes back
    // in the sl packets.
    void Card(std::int32_t available, std::array<std::int32_t, 4> points) {
        headless.App().HandleGameWindowPacket(GamePacket(
            Text::Format("slinfo 0 9001 0 12 15 0 40 30 4 150 20 18 16 3 0 0 0 0 240 1000 1 9001 {0} {1} {2} {3} {4}",
                         available, points[0], points[1], points[2], points[3])));
    }
    ui::Button* Button(const std::string& text) {
        // The first match wins, so "+ (1)" is Attack's button while its next level costs 1 and
        // another branch's after that.
        for (ui::Button* button : host->QueryAll<ui::Button>()) {
            if (button->Text() == text) return button;
        }
        return nullptr;
    }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (ui::Label* label : host->QueryAll<ui::Label>()) {
            // Buttons are labels too and would otherwise mix into the text lines.
            if (!dynamic_cast<ui::Button*>(label)) lines.push_back(label->Text());
        }
        return lines;
    }
    void Press(const std::string& text) {
        ui::Button* button = Button(text);
        // These asserts leave only Press, not the calling test, which goes on after a failure.
        ASSERT_TRUE(button) << text;
        ASSERT_TRUE(button->EnabledSelf()) << text;
        headless.Tap(*button);
    }
    // Dereferences without a check, so a card must have arrived first.
    Specialists::SpecialistPointsPane& Pane() { return *headless.App().specialists->specialistPointsPane; }

    // Declared before connection, which is initialized from it.
    HeadlessApp headless;
    RecordingConnection& connection;
    ElementRef host;
    Texts shown;
};

TEST_F(SpecialistPaneTest, QueuedPointsAreShownLimitedAndSentInBranchOrder) {
    Card(12, {0, 0, 0, 0});
    ASSERT_TRUE(headless.App().specialists->specialistPointsPane);
    EXPECT_EQ(shown.size(), 1u) << "the card's lines";
    EXPECT_FALSE(headless.App().inspection->activeInspection) << "answered";
    Press("SP Up");
    for (int i = 0; i < 10; ++i) Press("+ (1)");  // Attack 0 -> 10
    EXPECT_EQ(Pane().Queued, (std::array<std::int32_t, 4>{10, 0, 0, 0}));
    EXPECT_EQ(Lines()[0], "Available points 2/12");
    ui::Button* attack = Button("+ (2)");
    ASSERT_TRUE(attack);
    EXPECT_TRUE(attack->EnabledSelf()) << "2 left cover a cost of 2";
    Press("+ (2)");  // Attack 12: level 11
    EXPECT_FALSE(Button("+ (2)")->EnabledSelf()) << "nothing left";
    // Lowering drops the queued points by one level.
    Press("\u2212");
    // The step from level 10 to 11 cost 2, so one level down from 12 points leaves 10.
    EXPECT_EQ(Pane().Queued[0], 10);
    Press("Clear pending points");
    EXPECT_EQ(Pane().Queued, (std::array<std::int32_t, 4>{}));

    // Three points on Defense alone go out as 0, 3, 0, 0.
    for (int i = 0; i < 3; ++i) {
        // Every tap draws the pane anew.
        const auto rows = host->QueryAll<ui::Element>({}, "sp-points-row");
        ASSERT_EQ(rows.size(), 4u);
        // Goes through the second row, since looking up "+ (1)" by text would hit Attack, whose
        // next level also costs 1.
        const auto buttons = rows[1]->QueryAll<ui::Button>();
        ASSERT_EQ(buttons.back()->Text(), "+ (1)");
        headless.Tap(*buttons.back());
    }
    Press("Apply");
    EXPECT_TRUE(Pane().Waiting);
    EXPECT_FALSE(Button("Apply")->EnabledSelf());
    headless.Step();
    EXPECT_EQ(connection.sent, Texts{"sl 10 9001 0 3 0 0"});
    // The server's answer refreshes the pane, though no question is on the wire.
    Card(9, {0, 3, 0, 0});
    EXPECT_FALSE(Pane().Waiting);
    EXPECT_EQ(Pane().Points, (std::array<std::int32_t, 4>{0, 3, 0, 0}));
    EXPECT_EQ(Pane().Available, 9);
}

TEST_F(SpecialistPaneTest, WithoutAnAnswerTheCardIsAskedForAgain) {
    Card(12, {0, 0, 0, 0});
    Press("SP Up");
    Press("+ (1)");
    Press("Apply");
    // Runs past the wait for an answer: the pane drops its queued points and asks for the card
    // again.
    headless.Advance(3.6);
    headless.Step();
    EXPECT_EQ(connection.sent, (Texts{"sl 10 9001 1 0 0 0", "eqinfo 0 12"}));
    EXPECT_EQ(Pane().Queued, (std::array<std::int32_t, 4>{}));
    // The card read again, unchanged (the allocation was refused), ends the wait.
    EXPECT_TRUE(Pane().Waiting);
    // After the repeated question even an unchanged card ends the wait; one that arrives earlier
    // does not, as the next test shows.
    Card(12, {0, 0, 0, 0});
    EXPECT_FALSE(Pane().Waiting);
    EXPECT_TRUE(Button("+ (1)")->EnabledSelf());
}

// The card's details asked for earlier come late, as the card shows already: once the player has queued points,
// and once while the allocation is on the wire; through a question asked for the same pane, or with none.
TEST_F(SpecialistPaneTest, ALateAnswerKeepsTheQueuedPointsAndTheAllocationsWait) {
    const auto ask = [this] {
        headless.App().inspection->RequestInspection(
            "eqinfo 0 12", 61, false, [this](const std::string& text) { shown.push_back(text); }, 12, host, nullptr);
    };
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked ? "answering a question" : "with no question on the wire");
        const auto late = [&] {
            // With a question on the wire the card counts as its answer, and without one it still
            // reaches the pane; neither way may touch the queue.
            if (asked) ask();
            Card(12, {0, 0, 0, 0});
        };
        ask();
        Card(12, {0, 0, 0, 0});
        const auto* pane = headless.App().specialists->specialistPointsPane.get();
        Press("SP Up");
        Press("+ (1)");
        const ui::Button* apply = Button("Apply");
        late();
        EXPECT_EQ(headless.App().specialists->specialistPointsPane.get(), pane) << "the same pane";
        EXPECT_EQ(Button("Apply"), apply) << "the same controls: a press in progress stays on its button";
        EXPECT_EQ(Pane().Queued, (std::array<std::int32_t, 4>{1, 0, 0, 0}));
        Press("Apply");
        late();
        EXPECT_TRUE(Pane().Waiting) << "the allocation is still on the wire";
        EXPECT_FALSE(Button("Apply")->EnabledSelf());
        headless.Step();
        // Both rounds send questions of their own; without them only the allocation is left to
        // compare.
        std::erase(connection.sent, "eqinfo 0 12");
        EXPECT_EQ(connection.sent, Texts{"sl 10 9001 1 0 0 0"});
        connection.sent.clear();
        // The answer to the allocation.
        Card(11, {1, 0, 0, 0});
        EXPECT_FALSE(Pane().Waiting);
        EXPECT_EQ(Pane().Queued, (std::array<std::int32_t, 4>{}));
        EXPECT_EQ(Pane().Points, (std::array<std::int32_t, 4>{1, 0, 0, 0}));
        EXPECT_EQ(Lines()[0], "Available points 11/11");
        // The next round has to start from a new pane with 12 points, not from this one with 1
        // already spent.
        headless.App().specialists->specialistPointsPane.reset();
    }
}

TEST_F(SpecialistPaneTest, TheResetQuestionIsClaimedOnlyForThePotionInTheMainBag) {
    Card(0, {5, 0, 0, 0});
    // Puts item 1366 in slot 4 of bag 1, the place and item the claimed question names.
    headless.App().HandleGameWindowPacket(GamePacket("inv 1 4.1366.2"));
    Press("SP Up");
    Press("Reset with potion");
    headless.Step();
    EXPECT_EQ(connection.sent, Texts{"sl 11 9001"});
    struct Case {
        const char* packet;
        bool claimed;
    };
    // The order matters: the refused questions come first and must not use up the pending reset,
    // the matching one takes it, and the same packet again finds nothing pending.
    const Case cases[] = {
        {"qnai #u_i^1^78^1^4^1366 ITEM_USE_CONFIRMATION 0", false},  // another player
        {"qnai #u_i^1^77^2^4^1366 ITEM_USE_CONFIRMATION 0", false},  // another bag
        {"qnai #u_i^1^77^1^5^1366 ITEM_USE_CONFIRMATION 0", false},  // no potion there
        {"qnai #u_i^1^77^1^4^999 ITEM_USE_CONFIRMATION 0", false},
        {"qnai #u_i^1^77^1^4^1366 ITEM_USE_CONFIRMATION", false},  // three fields
        {"qnai #u_i^1^77^1^4^1366 ITEM_USE_CONFIRMATION 0", true},
        {"qnai #u_i^1^77^1^4^1366 ITEM_USE_CONFIRMATION 0", false},  // asked once
    };
    for (const Case& c : cases) {
        EXPECT_EQ(headless.App().specialists->HandleSpecialistResetQuestion(GamePacket(c.packet)), c.claimed)
            << c.packet;
    }
    ASSERT_FALSE(headless.App().notices->noticeDialogs.empty());
    EXPECT_EQ(headless.App().notices->noticeDialogs.back().Message, "Use Specialist Reset Potion to reset this card?");
    // Accept holds the question's second field unchanged.
    EXPECT_EQ(headless.App().notices->noticeDialogs.back().Accept, "#u_i^1^77^1^4^1366");
}

}  // namespace
}  // namespace quorvel
