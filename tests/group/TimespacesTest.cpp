/*
 * Checks the time-space feature from the stone's entry window through the radar, clocks and
 * objectives to the result and the way out. The tests play the server: a packet line goes in
 * through a recording connection, the app steps, and the test compares state, window texts and the
 * commands sent. One idea runs through them: a request is kept as an expected operation for ten
 * seconds, and an answer, a refusal or a reset clears it. Time stands still until a test advances
 * it, so deadlines are checked just before and just after. Enter must come before packets that
 * count only inside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobileUi.h"
#include "content/MobileItems.h"
#include "group/Timespaces.h"
#include "platform/core/Text.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/StatusHud.h"
#include "support/HeadlessApp.h"
#include "support/RecordingConnection.h"

namespace quorvel {
namespace {

// The arrival packets "at 77 ..." below name this id, so they must change with it.
constexpr std::int32_t Player = 77;

// What happens to an expected operation with a recovery ten seconds on.
struct RecoveryCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    bool attachPage;
    // Without a recovery nothing happens at the deadline, not even the clearing of the operation.
    bool withRecovery;
    // Between the expectation and its deadline: the answer arrives, or a newer operation takes its place.
    bool answered;
    bool replaced;
    int recoveries;
    const char* pendingAfter;  // the operation still expected afterwards, "" for none
};

class TimespaceRecovery : public ::testing::TestWithParam<RecoveryCase> {};

// The clock is read at 9.9 s, 10.1 s and 30.1 s after the expectation, on both sides of the 10 s
// deadline and long after it.
TEST_P(TimespaceRecovery, RunsOnlyForTheSameOperationOnTheShownPage) {
    const RecoveryCase& c = GetParam();
    HeadlessApp headless;
    MobileApp& app = headless.App();
    // Recovery needs a page that is attached to the game windows. Without one the callback is not
    // run and the operation stays expected.
    if (c.attachPage) {
        auto page = MobileUi::Element("hud");
        app.panel->Root().Add(page);
        app.gameWindows->Attach(page);
    }
    Timespaces& timespaces = *app.timespaces;
    int recoveries = 0;
    const double start = headless.Now();
    // Both branches must have one type, so the lambda is wrapped and nullptr becomes an empty
    // function. The last argument is what AskMentor holds.
    timespaces.ExpectTimespaceOperation("finish",
                                        c.withRecovery ? std::function<void()>([&] { ++recoveries; }) : nullptr, true);
    ASSERT_TRUE(timespaces.timespaceOperation);
    EXPECT_EQ(timespaces.timespaceOperation->Action, "finish");
    EXPECT_DOUBLE_EQ(timespaces.timespaceOperation->ExpiresAt, start + 10);
    EXPECT_TRUE(timespaces.timespaceOperation->AskMentor);

    headless.Advance(5);
    if (c.answered) timespaces.timespaceOperation.reset();
    // The newer operation starts at 5 s and so expires at 15 s. The older deadline at 10 s must
    // find that the operation is no longer its own and leave it alone.
    if (c.replaced) timespaces.ExpectTimespaceOperation("inspect", nullptr, false);
    headless.Advance(4.9);
    EXPECT_EQ(recoveries, 0);
    headless.Advance(0.2);
    EXPECT_EQ(recoveries, c.recoveries);
    EXPECT_EQ(timespaces.timespaceOperation ? timespaces.timespaceOperation->Action : "", c.pendingAfter);
    headless.Advance(20);
    EXPECT_EQ(recoveries, c.recoveries) << "the recovery runs at most once";
}

// Only the first case runs the callback, and it also clears the operation. "replaced" still
// expects "inspect", because the newer operation has its own later deadline and no recovery.
INSTANTIATE_TEST_SUITE_P(Cases, TimespaceRecovery,
                         ::testing::Values(RecoveryCase{"unanswered", true, true, false, false, 1, ""},
                                           RecoveryCase{"answered", true, true, true, false, 0, ""},
                                           RecoveryCase{"replaced", true, true, false, true, 0, "inspect"},
                                           RecoveryCase{"withoutPage", false, true, false, false, 0, "finish"},
                                           RecoveryCase{"withoutRecovery", true, false, false, false, 0, "finish"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimespaceRecovery, ADetachedHudPageNeverRecovers) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    auto page = MobileUi::Element("hud");
    app.panel->Root().Add(page);
    app.gameWindows->Attach(page);
    int recoveries = 0;
    app.timespaces->ExpectTimespaceOperation(
        "finish", [&] { ++recoveries; }, false);
    // The page is still the one the windows were given, but it no longer hangs in the panel's
    // tree. Being attached once is therefore not enough for the recovery at 10 s.
    app.panel->Root().Remove(*page);
    headless.Advance(11);
    EXPECT_EQ(recoveries, 0);
}

// Time-spaces on the manual clock, from the packets the server sends.
class TimespacesTest : public ::testing::Test {
protected:
    // The connection refers to what EnterWorld returns from the headless app, which is why that
    // member is declared first.
    TimespacesTest() : connection(headless.EnterWorld(Player)) {}

    MobileApp& App() { return headless.App(); }
    Timespaces& Ts() { return *App().timespaces; }
    void Receive(const std::string& line) {
        connection.Receive(line);
        headless.Step();
    }
    std::vector<std::string> Sent(std::initializer_list<std::string_view> prefixes) const {
        return connection.SentStartingWith(prefixes);
    }
    GameMenuPanel Open() { return headless.App().gameWindows->Panel(); }
    // Needs an open window, since the overlay is dereferenced. Check Open() first.
    ui::Element& Window() { return *App().gameWindows->Overlay(); }
    // Every label's text under the element, in tree order.
    static std::vector<std::string> Texts(const ui::Element& root) {
        // Button captions turn up here as well, which is why the result test finds "Draw reward"
        // and "Return" in this list. Labels without text are left out, so positions count visible
        // texts only.
        std::vector<std::string> texts;
        for (ui::Label* label : root.QueryAll<ui::Label>()) {
            if (!label->Text().empty()) texts.push_back(label->Text());
        }
        return texts;
    }
    static bool Shows(const ui::Element& root, std::string_view text) {
        const std::vector<std::string> texts = Texts(root);
        // The whole text must match: "3" does not find "Score 3".
        return std::ranges::find(texts, text) != texts.end();
    }
    // Finds the first button by caption or tooltip, as icon buttons may carry their name in the
    // tooltip alone. The result is null when none matches, and one test uses that to show that a
    // button has gone.
    ui::Button* ButtonReading(std::string_view text) {
        for (ui::Button* button : Window().QueryAll<ui::Button>()) {
            if (button->Text() == text || button->Tooltip() == text) return button;
        }
        return nullptr;
    }
    // An entry window packet: levels in field 4, the five prize draw fields 6 to 10, the high score in field 16.
    static std::string Entry(std::string_view levels, std::string_view prizes = "2011.3 0 0 0 0",
                             std::string_view record = "0.") {
        // The prizes must hold exactly five values, or the fields behind them move and the high
        // score is read from the wrong place. The text after field 18 is the title, a line break
        // and the description. A record of "0." is a score of 0 without a holder.
        return Text::Format("rbr 1.1 0 0 {0} 0 {1} 0 0 0 0 0 {2} 0 0 Echo Hall\nClear the hall.", levels, prizes,
                            record);
    }
    // Enters a grid of 3 by 2 rooms. The assertion leaves this helper alone, so a test goes on
    // after a failure here.
    void Enter(std::int32_t id = 3) {
        Receive(Text::Format("rsfm {0} 0 3 2 0", id));
        ASSERT_EQ(Ts().timespaceId, id);
    }
    std::string Notice() { return headless.App().statusHud->statusNotice; }

    HeadlessApp headless;
    RecordingConnection& connection;
};

struct RejectionCase {
    const char* reason;
    // Seconds between the inspection and its refusal, to be read against the operation's ten.
    double after;
    const char* notice;  // "" for none
    // Whether the refusal is taken. It is separate from the notice, because some reasons are taken
    // without showing one.
    bool applies;
};

class TimespaceRejection : public TimespacesTest, public ::testing::WithParamInterface<RejectionCase> {};

TEST_P(TimespaceRejection, NamesTheOperationWithinItsDeadline) {
    const RejectionCase& c = GetParam();
    // The inspection sends the stone's cell and remembers both the cell and the operation.
    Ts().InspectTimespaceStone({20, 21});
    EXPECT_EQ(Sent({"treq"}), std::vector<std::string>{"treq 20 21 0 0"});
    headless.Advance(c.after);
    // The action in the packet is compared with the expected one: "enter" does not match
    // "inspect", so nothing is cleared.
    Receive("tsop enter rejected timespace_not_reached");
    EXPECT_TRUE(Ts().timespaceOperation) << "another operation's refusal is not ours";
    Receive(Text::Format("tsop inspect rejected {0}", c.reason));
    EXPECT_EQ(Notice(), c.notice);
    // A refusal after 11 s changes nothing, so the operation and the stone are both still there
    // and the notice stays empty.
    EXPECT_EQ(!Ts().timespaceOperation, c.applies);
    EXPECT_EQ(!Ts().timespaceEntryCell, c.applies) << "a refused inspection forgets the stone";
}

// A reason without a text of its own, like the last one, falls back to a general notice. Dead
// character, level and prerequisites clear the operation but leave the notice empty.
INSTANTIATE_TEST_SUITE_P(
    Reasons, TimespaceRejection,
    ::testing::Values(
        RejectionCase{"timespace_not_reached", 3, "Move closer to the Time-Space stone.", true},
        RejectionCase{"timespace_not_reached", 11, "", false}, RejectionCase{"character_dead", 1, "", true},
        RejectionCase{"level_out_of_range", 1, "", true}, RejectionCase{"prerequisites_required", 1, "", true},
        RejectionCase{"reward_not_available", 1, "This Time-Space reward is unavailable.", true},
        RejectionCase{"timespace_not_active", 1, "This Time-Space is no longer active.", true},
        RejectionCase{"objectives_incomplete", 1, "Complete the objectives before leaving through this door.", true},
        RejectionCase{"entry_confirmation_required", 1, "The entry has expired. Approach the portal again.", true},
        RejectionCase{"timespace_already_started", 1, "Your party's Time-Space has already started.", true},
        RejectionCase{"gameplay_action_in_progress", 1, "Finish the current action and try again.", true},
        RejectionCase{"something_new", 1, "The Time-Space request could not be completed.", true}));

TEST(TimespaceLevels, ReadAsARangeOrAnOpenEnd) {
    // An upper bound of 0 means there is none, so the text ends in a plus sign.
    EXPECT_EQ(Timespaces::TimespaceLevelText(50, 0), "Level 50+");
    EXPECT_EQ(Timespaces::TimespaceLevelText(30, 45), "Level 30\u201345");
}

struct EntryLevelCase {
    std::int32_t level;
    bool enabled;
};

class TimespaceEntryLevel : public TimespacesTest, public ::testing::WithParamInterface<EntryLevelCase> {};

TEST_P(TimespaceEntryLevel, StartsOnlyForAFittingLevel) {
    // The level is set before the window opens, so its buttons are built for that level.
    App().statusHud->statusLevel = GetParam().level;
    Ts().InspectTimespaceStone({20, 21});
    Receive(Entry("30.45"));
    ASSERT_EQ(Open(), GameMenuPanel::TimespaceEntry);
    EXPECT_FALSE(Ts().timespaceOperation) << "the entry window completes the inspection";
    EXPECT_TRUE(Shows(Window(), "Echo Hall"));
    EXPECT_TRUE(Shows(Window(), "Clear the hall."));
    EXPECT_TRUE(Shows(Window(), "Level 30\u201345"));
    // Opening the entry window asks for the mentor list, which decides whether the mentor button
    // is shown.
    EXPECT_EQ(Sent({"mentor"}), std::vector<std::string>{"mentor list"});
    ui::Button* start = nullptr;
    // The start button is found by its class, so the test does not depend on the caption.
    for (ui::Button* b : Window().QueryAll<ui::Button>()) {
        if (b->HasClass("timespace-start")) start = b;
    }
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->EnabledSelf(), GetParam().enabled);
    EXPECT_EQ(Ts().timespaceMentorEntry->EnabledSelf(), GetParam().enabled);
    // A level that does not fit leaves the window open with the button disabled, and the tooltip
    // tells the range.
    if (!GetParam().enabled) {
        EXPECT_EQ(start->Tooltip(), "Level 30\u201345");
        return;
    }
    headless.Tap(*start);
    // The command repeats the cell of the inspection, with 1 in the third field where the
    // inspection sent 0. After the tap the window closes, "enter" is expected, and the stone is
    // forgotten because its cell has been used.
    EXPECT_EQ(Sent({"treq"}).back(), "treq 20 21 1 0");
    EXPECT_EQ(Open(), GameMenuPanel::None);
    ASSERT_TRUE(Ts().timespaceOperation);
    EXPECT_EQ(Ts().timespaceOperation->Action, "enter");
    EXPECT_FALSE(Ts().timespaceEntryCell);
}

// Both bounds belong to the range: 30 and 45 may start, 29 and 46 may not. Level 0 is let through
// although it lies below 30.
INSTANTIATE_TEST_SUITE_P(Levels, TimespaceEntryLevel,
                         ::testing::Values(EntryLevelCase{29, false}, EntryLevelCase{46, false},
                                           EntryLevelCase{0, true}, EntryLevelCase{30, true},
                                           EntryLevelCase{45, true}));

TEST_F(TimespacesTest, RewardRowsSkipEmptyEntriesAndWriteTheTappedOne) {
    // Five prize fields, of which one is usable. 2012 has an amount of 0, x is not a number, and
    // the last two are empty, so a single button for 2011 with the amount 3 remains.
    Receive(Entry("0.0", "2011.3 2012.0 x.2 0 0", "1200.Rin"));
    ASSERT_EQ(Open(), GameMenuPanel::TimespaceEntry);
    const std::vector<ui::Element*> groups = Window().QueryAll("", "timespace-rewards");
    ASSERT_EQ(groups.size(), 1u) << "the special and bonus groups hold nothing and are left out";
    const std::vector<ui::Button*> rewards = groups[0]->QueryAll<ui::Button>();
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]->Tooltip(), MobileItems::NameOf(2011));
    EXPECT_TRUE(Shows(*rewards[0], "3"));
    EXPECT_FALSE(Shows(Window(), "Level 0+")) << "no bound, no level line";
    EXPECT_TRUE(Shows(Window(), "High score: 1200 \u00b7 Rin"));
    // Tapping a reward writes its amount and name into the window, which is how a player learns
    // what an icon stands for.
    headless.Tap(*rewards[0]);
    EXPECT_TRUE(Shows(Window(), "3 \u00d7 " + MobileItems::NameOf(2011)));
}

TEST_F(TimespacesTest, TheMentorButtonsShowOnlyWhileAMentorIsOnline) {
    Receive(Entry("0.0"));
    EXPECT_FALSE(Ts().timespaceMentorEntry->IsDisplayed()) << "no mentor known";
    // The list replaces the earlier one. A change must reach buttons that are already on screen,
    // here in the open entry window and later in the HUD.
    Receive("mentor_list mentor|5|Zed|30|available|3");
    EXPECT_TRUE(Ts().timespaceMentorEntry->IsDisplayed());
    Enter();
    EXPECT_TRUE(Ts().timespaceMentorHelp->IsDisplayed()) << "inside, with the radar open";
    Receive("mentor_list apprentice|6|Amy|1|busy|0");
    EXPECT_FALSE(Ts().timespaceMentorHelp->IsDisplayed()) << "only an apprentice left";
}

TEST_F(TimespacesTest, TheMentorIsCalledOnlyWhenTheAskingEntryIsStillCurrent) {
    Receive("mentor_list mentor|5|Zed|30|available|3");
    for (const double wait : {2.0, 10.5}) {
        // The second pass starts from an empty state and an empty record of commands, so the
        // counts below do not include the first pass. The mentor list was received once and has to
        // outlast this reset.
        Ts().ResetTimespace();
        connection.sent.clear();
        Receive(Entry("0.0"));
        headless.Tap(*Ts().timespaceMentorEntry);
        // The packet came without an inspection, so there is no cell to send and "wreq 1" takes
        // the place of "treq".
        EXPECT_EQ(Sent({"wreq"}), std::vector<std::string>{"wreq 1"}) << "a window without a stone";
        headless.Advance(1);
        // The dialog carries two commands, the first for accepting and the second for declining,
        // and then its text.
        Receive("dlg #rstart^1 #rstart^0 Enter?");
        ASSERT_EQ(Open(), GameMenuPanel::TimespaceConfirmation);
        headless.Tap(*ButtonReading("Enter"));
        EXPECT_EQ(Sent({"#rstart"}), std::vector<std::string>{"#rstart^1"});
        headless.Advance(wait);
        Enter();
        // Entering after 2 s still falls within the operation's ten seconds, so the mentor is
        // called. After 10.5 s the request is too old and nothing is sent, although the mentor is
        // still listed.
        EXPECT_EQ(Sent({"mentor help"}).size(), wait < 9 ? 1u : 0u) << wait;
    }
}

TEST_F(TimespacesTest, DecliningTheEntrySendsTheDeclinedCommand) {
    // The other dialog packet opens the same confirmation. Cancel sends the second command, so the
    // server gets an answer instead of silence.
    Receive("dlgi #rstart^1 #rstart^0 ENTER");
    ASSERT_EQ(Open(), GameMenuPanel::TimespaceConfirmation);
    headless.Tap(*ButtonReading("Cancel"));
    EXPECT_EQ(Sent({"#rstart"}), std::vector<std::string>{"#rstart^0"});
    EXPECT_EQ(Open(), GameMenuPanel::None);
}

TEST_F(TimespacesTest, GridRoomsAndDoorsStayInside) {
    Receive("rsfn 0 0 1");
    EXPECT_TRUE(Ts().timespaceRooms.empty()) << "before entering";
    // The size is held within bounds: a width of 100 becomes 64 and a height of 0 becomes 1. The
    // valid rooms are therefore x from 0 to 63 in row 0.
    Receive("rsfm 4 0 100 0 0");
    EXPECT_EQ(Ts().timespaceSize, (Cell{64, 1}));
    EXPECT_TRUE(Ts().timespaceRadarOpen);
    Receive("rsfn 63 0 3");
    Receive("rsfn 64 0 1");
    Receive("rsfn 1 1 1");
    // A state that cannot be read counts as 0, and the room is kept all the same.
    Receive("rsfn 2 0 x");
    EXPECT_EQ(Ts().timespaceRooms, (std::map<Timespaces::RoomKey, std::int32_t>{{{63, 0}, 3}, {{2, 0}, 0}}));
    // Sets the current room. The door packets that follow name no room, so they are filed under
    // this one.
    Receive("rsfp 63 0");
    // The last field is the side and the one before it the kind: 5 gives true and 2 gives false.
    // Side 4 does not exist, so the third packet is dropped.
    Receive("gp 5 5 -1 5 2");
    Receive("gp 5 5 -1 2 1");
    Receive("gp 5 5 -1 2 4");
    EXPECT_EQ(Ts().timespaceEdges, (std::map<Timespaces::DoorKey, bool>{{{{63, 0}, 2}, true}, {{{63, 0}, 1}, false}}));
    Receive("mapclear");
    EXPECT_TRUE(Ts().timespaceEdges.empty());
    // This form closes the radar but keeps the time-space, whose id is still 4. Ending it takes
    // the negative y below.
    Receive("rsfm 0 1 0 0 0");
    EXPECT_FALSE(Ts().timespaceRadarOpen);
    EXPECT_EQ(Ts().timespaceId, 4);
    Receive("rsfp 0 -1");
    EXPECT_EQ(Ts().timespaceId, 0) << "a negative y ends the time-space";
}

TEST_F(TimespacesTest, TheRadarCentresCellsOfAtMost24Pixels) {
    Enter();
    // The grid has 8 by 8 rooms, but just (2, 3) and (3, 3) are known. The radar is fitted to
    // those two and not to the whole grid, where eight rows in 120 px would leave 15 px a cell.
    // The current room (7, 7) is not known either and does not widen the drawing.
    Receive("rsfm 3 0 8 8 0");
    Receive("rsfn 2 3 0");
    Receive("rsfn 3 3 0");
    Receive("rsfp 7 7");
    ui::DrawList list;
    ui::Painter painter(list, {0, 0, 1000, 1000});
    Ts().DrawTimespaceRadar(painter, {0, 0, 240, 120});
    // Starts beyond the drawing on both sides, so the first white vertex sets all four bounds.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const ui::DrawVertex& v : list.vertices) {
        if (v.color != 0xFFFFFFFFu) continue;  // the white fills
        minX = std::min(minX, v.x), maxX = std::max(maxX, v.x), minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    // Two 24 px cells from (96, 48), each filled inside a 2 px inset.
    EXPECT_FLOAT_EQ(minX, 98);
    EXPECT_FLOAT_EQ(maxX, 142);
    EXPECT_FLOAT_EQ(minY, 50);
    EXPECT_FLOAT_EQ(maxY, 70);
}

TEST_F(TimespacesTest, EventClocksByKindInsideAndOutside) {
    Receive("evnt 3 0 600 900");
    EXPECT_EQ(Ts().timespaceRoomEndsAt, 0) << "the room clock runs only inside";
    // The last field is the time left in tenths of a second, so 600 is 60 s. The field before it,
    // 900, is not used for the end.
    Receive("evnt 1 0 900 600");
    EXPECT_DOUBLE_EQ(Ts().eventEndsAt, headless.Now() + 60);
    headless.Step();
    EXPECT_TRUE(Ts().eventClockHud->IsDisplayed());
    EXPECT_EQ(Ts().eventTitle->Text(), "Event");
    EXPECT_EQ(Ts().eventClock->Text(), "01:00");
    Enter();
    EXPECT_EQ(Ts().eventEndsAt, 0) << "entering stops the event clock";
    // Inside, kind 3 drives the room clock and kind 1 the clock of the whole time-space.
    Receive("evnt 3 0 600 900");
    headless.Advance(0.5);
    EXPECT_EQ(Ts().timespaceRoomClock->Text(), "01:00") << "59.5 s rounded up";
    // Now 58.5 s are left, which rounds up to 59.
    headless.Advance(1);
    EXPECT_EQ(Ts().timespaceRoomClock->Text(), "00:59");
    Receive("evnt 1 1 600 900");
    EXPECT_EQ(Ts().timespaceEndsAt, 0) << "stopped";
    // With a time of -1 before the time left, the clock does not start.
    Receive("evnt 1 0 -1 900");
    EXPECT_EQ(Ts().timespaceEndsAt, 0);
    Receive("evnt 3 0 600 900");
    Receive("evnt 10");
    EXPECT_EQ(Ts().timespaceEndsAt, 0);
}

TEST_F(TimespacesTest, ObjectivesScoreLivesAndTheRoomNote) {
    Enter();
    // Kind 2 replaces the list of tasks by the way to the exit, even though the first task carries
    // counts.
    Receive("minfo 2 1 5/5 0/0 0/0 0/0 0 3");
    EXPECT_EQ(Ts().timespaceObjective->Text(), "Mission complete. Reach the exit.");
    // The part before the dot is dropped, so 1.4/6 reads 4/6. A count that is not a number becomes
    // 0, as in Talk 0/5, and 2/0 is left out because its total is 0. The last two fields are the
    // guard flag and the lives.
    Receive("minfo 1 1 1.4/6 9.2/5 9.x/5 2/0 1 2");
    EXPECT_EQ(Ts().timespaceObjective->Text(),
              "Defeat all monsters.\nProtect the guard.\nDefeat 4/6\nCollect 2/5\nTalk 0/5");
    EXPECT_EQ(Ts().timespaceLives->Text(), "Lives 2");
    Receive("minfo 0 1 0 0 0 0 0 1");
    EXPECT_EQ(Ts().timespaceObjective->Text(), "Reach the exit.");
    Receive("sinfo Reach the exit.");
    EXPECT_EQ(Ts().timespaceObjective->Text(), "Reach the exit.") << "a note within the goal is not shown twice";
    // The note goes above the goal, and it is joined to the text when it is not already part of
    // it.
    Receive("sinfo Mind the pillars");
    EXPECT_EQ(Ts().timespaceObjective->Text(), "Mind the pillars\nReach the exit.");
    Receive("rnsc 320");
    EXPECT_EQ(Ts().timespaceScore->Text(), "Score 320");
    Receive("rnsc 320 1");
    EXPECT_EQ(Ts().timespacePoints, 320) << "exactly two fields";
    // Arriving on a map clears the note, since it belonged to the room just left.
    Receive("at 77 1 48 52 2 0");
    EXPECT_TRUE(Ts().timespaceRoomNote.empty());
}

struct ResultCase {
    const char* packet;
    const char* title;
    std::vector<std::string> lines;  // the texts between the title and the reward area
    // Whether the window offers a draw. It also moves the end of the lines, as one more button
    // text follows them.
    bool draws;
};

class TimespaceResult : public TimespacesTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(TimespaceResult, ShowsTheOutcomeAndItsStatistics) {
    Enter();
    // Stands for the request the result answers, so the test can see that the packet completes it.
    Ts().ExpectTimespaceOperation("finish", nullptr, false);
    Receive(GetParam().packet);
    ASSERT_EQ(Open(), GameMenuPanel::TimespaceResult);
    EXPECT_FALSE(Ts().timespaceOperation) << "the result completes the finish";
    std::vector<std::string> texts = Texts(Window());
    // Title, close sign, outcome and "Return" are the least a result shows. The slice below relies
    // on them being there.
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "Time-Space result");
    EXPECT_EQ(texts[1], "\u00d7") << "the title bar's close";
    EXPECT_EQ(texts[2], GetParam().title);
    // Cuts off "Return", and "Draw reward" as well if it is there, so that the statistics remain.
    const auto last = texts.end() - (GetParam().draws ? 2 : 1);
    EXPECT_EQ(std::vector<std::string>(texts.begin() + 3, last), GetParam().lines);
    EXPECT_EQ(Shows(Window(), "Draw reward"), GetParam().draws);
    EXPECT_EQ(texts.back(), "Return");
}

// Behind the three zeros come the draws, monsters, saved characters and rooms, and then the marks.
// In 101 the first and third mark are set, which adds the lines for monsters and characters; 1010
// has four marks and adds none. The cases without marks show the score alone, although the last
// one still offers its draw. Outcome 7 is unknown and reads like 0.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, TimespaceResult,
    ::testing::Values(ResultCase{"score 5 900 0 0 0 2 14 1 6 101",
                                 "Mission complete",
                                 {"Score 900", "Monsters defeated  14", "Characters saved  1", "Rooms visited  6",
                                  "Draw items  2", "All monsters defeated", "All characters saved"},
                                 true},
                      ResultCase{"score 3 120 0 0 0 0 2 0 1 1010",
                                 "No lives remaining",
                                 {"Score 120", "Monsters defeated  2", "Characters saved  0", "Rooms visited  1"},
                                 false},
                      ResultCase{"score 0 5", "Mission ended", {"Score 5"}, false},
                      ResultCase{"score 7 5 0 0 0 0 0 0 0", "Mission ended", {"Score 5"}, false},
                      ResultCase{"score 6 1500 0 0 0 1 3 0 2", "New high score", {"Score 1500"}, true}));

TEST_F(TimespacesTest, TheRewardDrawAndTheReturn) {
    Enter();
    Receive("score 5 900 0 0 0 2 14 1 6 111");
    headless.Tap(*ButtonReading("Draw reward"));
    EXPECT_EQ(Sent({"rsel"}), std::vector<std::string>{"rsel"});
    // The button is locked while the answer is awaited and opens again after ten seconds, so a
    // lost answer does not cost the player the draw.
    EXPECT_FALSE(ButtonReading("Draw reward")->EnabledSelf());
    headless.Advance(10.1);
    EXPECT_TRUE(ButtonReading("Draw reward")->EnabledSelf()) << "no answer within 10 s";
    headless.Tap(*ButtonReading("Draw reward"));
    // The last part is the amount. 2012 has 0 and is left out, so one button remains.
    Receive("repay 2011.0.3 2012.0.0");
    EXPECT_FALSE(ButtonReading("Draw reward"));
    const std::vector<ui::Element*> groups = Window().QueryAll("", "timespace-rewards");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_TRUE(Shows(*groups[0], "Rewards"));
    ASSERT_EQ(groups[0]->QueryAll<ui::Button>().size(), 1u);
    EXPECT_TRUE(Shows(*groups[0], "3"));

    // The reference is used until the map-out, so the window must change this button in place and
    // not build a new one.
    ui::Button& back = *ButtonReading("Return");
    headless.Tap(back);
    headless.Tap(back);
    EXPECT_EQ(Sent({"escape"}), std::vector<std::string>{"escape"}) << "tapped twice, sent once";
    EXPECT_EQ(back.Text(), "Returning…");
    EXPECT_TRUE(Ts().timespaceExitAwaitingMapOut);
    // Without an answer the recovery puts the caption back and stops waiting for the map-out, and
    // the player can try again.
    headless.Advance(10.1);
    EXPECT_EQ(back.Text(), "Return");
    EXPECT_FALSE(Ts().timespaceExitAwaitingMapOut);
    headless.Tap(back);
    EXPECT_EQ(Sent({"escape"}).size(), 2u);
    Receive("mapout");
    EXPECT_EQ(Sent({"escape"}).size(), 3u) << "a success sends it again at the map-out";
    // The arrival on a map is what finally closes the result and ends the exit operation.
    Receive("at 77 1 48 52 2 0");
    EXPECT_EQ(Open(), GameMenuPanel::None);
    EXPECT_FALSE(Ts().timespaceOperation);
}

// The server may end the time-space, or start another, between "Return" and the arrival: the window still closes
// on the arrival and no stale recovery runs on it.
TEST_F(TimespacesTest, TheResultNeverOutlivesAResetBeforeTheArrival) {
    // The first packet ends the time-space and the second starts another one with id 9. Both must
    // drop the result and the pending exit.
    for (const char* reset : {"rsfp 0 -1", "rsfm 9 0 3 2 0"}) {
        Enter();
        Receive("score 3 10 0");
        headless.Tap(*ButtonReading("Return"));
        ASSERT_EQ(Ts().timespaceOperation->Action, "exit");
        Receive(reset);
        EXPECT_FALSE(Ts().timespaceOperation) << reset;
        EXPECT_FALSE(Ts().timespaceResult) << reset;
        Receive("at 77 1 48 52 2 0");
        EXPECT_EQ(Open(), GameMenuPanel::None) << reset;
        // Goes past the ten seconds of the exit, when a recovery left over from "Return" would
        // run.
        headless.Advance(11);
        EXPECT_EQ(Open(), GameMenuPanel::None) << reset;
        // The second packet leaves a time-space running, so the state is cleared at the end of the
        // pass.
        Ts().ResetTimespace();
    }
}

TEST_F(TimespacesTest, TheHudFollowsTheTimespace) {
    Receive("mentor_list mentor|5|Zed|30|available|3");
    ASSERT_TRUE(Ts().timespaceHud);
    EXPECT_FALSE(Ts().timespaceHud->IsDisplayed());
    Enter();
    EXPECT_TRUE(Ts().timespaceHud->IsDisplayed());
    // The leave button is the last one in the HUD; a button added behind it would be tapped
    // instead. It asks first, and the exit command goes out after "Leave".
    headless.Tap(*Ts().timespaceHud->QueryAll<ui::Button>().back());
    ASSERT_EQ(Open(), GameMenuPanel::TimespaceConfirmation);
    headless.Tap(*ButtonReading("Leave"));
    EXPECT_EQ(Sent({"rxit"}), std::vector<std::string>{"rxit 1"});
    EXPECT_EQ(Ts().timespaceOperation->Action, "exit");
    // Asking the mentor for help still works while the exit is pending.
    headless.Tap(*Ts().timespaceMentorHelp);
    EXPECT_EQ(Sent({"mentor help"}).size(), 1u);
}

}  // namespace
}  // namespace quorvel
