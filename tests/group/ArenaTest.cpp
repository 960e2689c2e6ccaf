/*
 * Checks duels and the family arena on two levels: the static parsers get packets straight from
 * tables, while the fixture sends packets through a recording connection into a headless app and
 * reads back the open panel, the labels and the commands sent. Within a fixture test the packets
 * build on one another, so their order matters: the mode or lobby left by one packet is what the
 * next one meets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "group/Arena.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// Writes five parts, of which the name and the class vary, and appends the stats as given. With
// the nine of Stats that makes the fourteen a fighter needs; a caller breaks the record by passing
// more or fewer stats.
std::string Fighter(const std::string& name, std::int32_t characterClass, const std::string& stats) {
    return Text::Format("{0}|50|0|{1}|1|{2}", name, characterClass, stats);
}
// The fourth, fifth and sixth numbers come back in the result window as 30 000 000, 900 and 300.
const std::string Stats = "10|2|3|30000000|900|300|400|50|0";

TEST(ArenaProfiles, ProfilesAcceptEveryClassAndTheGreyPortraitsDoNotCollide) {
    struct Case {
        const char* token;
        bool valid;
        std::int32_t grey;
    };
    // The fourth part is the class, accepted from 0 to 4, and the fifth must be 0 or 1. For class
    // 4, changing just the fifth part from 0 to 1 moves the portrait from 49 to 50. The refused
    // rows have, in turn, class 5, a fifth part of 2, an empty name, a level of -1 and a missing
    // part.
    const Case cases[] = {
        {"Ana|10|0|2|0", true, 7},       {"Ana|10|5|2|1", true, 20}, {"Ana|10|0|4|0", true, 49},
        {"Ana|10|0|4|1", true, 50},      {"Ana|10|0|5|0", false, 0}, {"Ana|10|0|2|2", false, 0},
        {"|10|0|2|0", false, 0},         {"Ana|-1|0|2|0", false, 0}, {"Ana|10|0|2", false, 0},
        {"Ana%20Lee|10|0|2|0", true, 7},
    };
    for (const auto& c : cases) {
        Arena::ArenaProfile profile;
        const auto parts = Text::Split(c.token, '|');
        ASSERT_EQ(Arena::TryParseArenaProfile(parts, profile), c.valid) << c.token;
        // A refused profile has no portrait to compare; the 0 in those rows is a filler.
        if (c.valid) {
            EXPECT_EQ(Arena::GreyPortrait(profile), c.grey) << c.token;
        }
    }
    Arena::ArenaProfile profile;
    ASSERT_TRUE(Arena::TryParseArenaProfile(Text::Split("Ana%20Lee|10|0|2|0", '|'), profile));
    EXPECT_EQ(profile.Name, "Ana Lee");
    bool value = false;
    // The wire word must match to the letter: a capital, a digit, an empty word or a trailing
    // blank is refused.
    for (const char* bad : {"True", "1", "", "false "}) EXPECT_FALSE(Arena::ArenaWireBool(bad, value)) << bad;
    EXPECT_TRUE(Arena::ArenaWireBool("true", value) && value);
    // Duel numbers are grouped with blanks, unlike the podium's scores below, which use commas.
    EXPECT_EQ(Arena::ArenaNumber(1234567), "1 234 567");
    // The first value as a share of the second: 30 of 40 million is 75 percent.
    EXPECT_FLOAT_EQ(Arena::DuelMetricPercent(30'000'000, 40'000'000), 75);
    EXPECT_FLOAT_EQ(Arena::DuelMetricPercent(0, 1), 0);
}

TEST(ArenaProfiles, DuelResultsNeedFourteenPartsPerFighter) {
    struct Case {
        std::string packet;
        bool valid;
    };
    // The first row is the good one. The others break one thing at a time: a winner of 3, a
    // fifteenth part, a thirteen-part fighter, a negative last stat and a negative first number.
    const Case cases[] = {
        {"duel_result 95 1 " + Fighter("Ana", 2, Stats) + " " + Fighter("Bo", 4, Stats), true},
        {"duel_result 95 3 " + Fighter("Ana", 2, Stats) + " " + Fighter("Bo", 1, Stats), false},
        {"duel_result 95 1 " + Fighter("Ana", 2, Stats + "|1") + " " + Fighter("Bo", 1, Stats), false},
        {"duel_result 95 1 " + Fighter("Ana", 2, "1|2|3|4|5|6|7|8") + " " + Fighter("Bo", 1, Stats), false},
        {"duel_result 95 1 " + Fighter("Ana", 2, "1|2|3|4|5|6|7|8|-1") + " " + Fighter("Bo", 1, Stats), false},
        {"duel_result -1 1 " + Fighter("Ana", 2, Stats) + " " + Fighter("Bo", 1, Stats), false},
    };
    for (const auto& c : cases) {
        Arena::DuelResult result;
        EXPECT_EQ(Arena::TryParseDuelResult(GamePacket(c.packet), result), c.valid) << c.packet;
    }
}

class ArenaTest : public testing::Test {
protected:
    ArenaTest() : connection(headless.EnterWorld(77)) {}
    MobileApp& App() { return headless.App(); }
    Arena& Duels() { return *App().arena; }
    // The step after the packet lets the app act on it and redraw, so a check can follow at once.
    // Tests that call Duels() directly step by themselves where they need a redraw.
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    // Searches the overlay by class and keeps the order of the query. Callers compare the whole
    // list, so a label too many fails a test just as a missing one does.
    std::vector<std::string> Texts(std::string_view className) {
        std::vector<std::string> shown;
        for (const auto* label : App().gameWindows->Overlay()->QueryAll<ui::Label>({}, className)) {
            shown.push_back(label->Text());
        }
        return shown;
    }

    // Must stay above the connection: members are initialised in the order of declaration, and the
    // reference comes from this object's EnterWorld.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(ArenaTest, TheLobbyListsMatchesAndSubscribes) {
    Receive("duel_state 0 1");
    Duels().OpenDuel();
    headless.Step();
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::DuelLobby);
    EXPECT_EQ(connection.SentStartingWith({"duel_"}), (std::vector<std::string>{"duel_open"}));
    EXPECT_EQ(Texts("arena-subheading"), (std::vector<std::string>{"Ongoing matches", "No ongoing matches."}));
    // An entry is an id and two names, with a blank in a name written as %20.
    Receive("duel_matches 4|Ana|Bo 5|Cy|Di%20Lee");
    EXPECT_EQ(Texts("arena-match-names"), (std::vector<std::string>{"Ana  ·  Bo", "Cy  ·  Di Lee"}));
    // A bad entry refuses the packet as a whole, so the two matches from before still stand after
    // both of these.
    Receive("duel_matches 4|Ana|Bo 4|Cy|Di");
    EXPECT_EQ(Duels().duelMatches.size(), 2u) << "a repeated id drops the list";
    Receive("duel_matches 4|Ana|");
    EXPECT_EQ(Duels().duelMatches.size(), 2u) << "an empty name drops the list";
    // Mode 4 is out of range and leaves the mode at the 0 set by the first packet.
    Receive("duel_state 4 1");
    Receive("duel_state 0 true");
    EXPECT_EQ(Duels().duelMode, 0);
    Receive("duel_state 1 1");
    EXPECT_EQ(Texts("arena-heading"), (std::vector<std::string>{"Waiting for an opponent"}));
    // No entries at all is a valid list, and it empties the matches instead of being dropped.
    Receive("duel_matches");
    EXPECT_TRUE(Duels().duelMatches.empty());
    Receive("duel_state 2 1");
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None) << "fighting closes the lobby";
}

TEST_F(ArenaTest, TheArenaStyleSheetIsAddedToThePageOnce) {
    // Both calls run three times on the same page, as they do when the window is opened again; a
    // sheet added per call would be counted more than once.
    for (int i = 0; i < 3; ++i) {
        Duels().OpenDuel();
        Duels().BuildArenaHud(App().gameWindows->Page());
    }
    const auto& sheets = App().gameWindows->Page()->StyleSheets();
    EXPECT_EQ(std::ranges::count_if(sheets, [](const auto& sheet) { return sheet->Name() == Arena::StyleSheetPath; }),
              1);
}

TEST_F(ArenaTest, AForfeitLocksTheExitForFiveSeconds) {
    Receive("duel_state 2 1");
    ASSERT_TRUE(Duels().duelLeaveHud->IsDisplayed());
    EXPECT_EQ(Duels().duelLeaveHud->Text(), "Forfeit duel");
    Duels().OpenDuel();
    headless.Step();
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::DuelExit);
    // The first button of the exit window confirms the forfeit: tapping it sends the command and
    // starts the lock.
    const auto buttons = App().gameWindows->Overlay()->Query({}, "arena-actions")->QueryAll<ui::Button>();
    headless.Tap(*buttons[0]);
    EXPECT_EQ(connection.SentStartingWith({"duel_leave"}).size(), 1u);
    EXPECT_FALSE(Duels().duelLeaveHud->EnabledSelf());
    // While locked, opening the duel must not bring back the exit window that the tap closed.
    Duels().OpenDuel();
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None) << "locked";
    // 4.9 seconds and then 5.1 in total bracket the five-second lock from both sides.
    headless.Advance(4.9);
    EXPECT_FALSE(Duels().duelLeaveHud->EnabledSelf());
    headless.Advance(0.2);
    EXPECT_TRUE(Duels().duelLeaveHud->EnabledSelf());
    Receive("duel_state 0 1");
    EXPECT_FALSE(Duels().duelLeaveHud->IsDisplayed());
}

TEST_F(ArenaTest, TheResultShowsBothFightersAndItsMetrics) {
    Receive("duel_state 2 1");
    // The 2 after 95 names the second fighter as the winner. Bo's stats are 0 but for the fourth,
    // so one row compares two real values and the next two compare a value with 0.
    Receive("duel_result 95 2 " + Fighter("Ana", 2, Stats) + " " + Fighter("Bo", 4, "0|0|0|10000000|0|0|0|0|0"));
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::DuelResult) << "a martial artist's result is shown";
    EXPECT_EQ(Duels().duelMode, 0);
    EXPECT_EQ(Texts("arena-heading"), (std::vector<std::string>{"Winner  Bo", "Ana", "VS", "Bo"}));
    // Numbers run row by row, Ana's before Bo's.
    EXPECT_EQ(Texts("arena-metric-number"),
              (std::vector<std::string>{"30 000 000", "10 000 000", "900", "0", "300", "0", "0", "0"}));
    const auto fills = App().gameWindows->Overlay()->QueryAll({}, "arena-metric-fill");
    // Reads the width set in the element's own style, a percentage here, so no layout is needed.
    const auto width = [](const ui::Element* fill) {
        return std::get<ui::Length>(*fill->Style().Get(ui::PropertyId::Width)).value;
    };
    // The bars follow the order of the numbers, and the larger value of a row fills its track: 10
    // of 30 million is a third. In the last row there is no larger value to scale by, and the
    // width must be 0.
    EXPECT_FLOAT_EQ(width(fills[0]), 100);
    EXPECT_FLOAT_EQ(width(fills[1]), 100.0f / 3);
    EXPECT_FLOAT_EQ(width(fills[7]), 0) << "both 0: two empty tracks";
}

TEST_F(ArenaTest, AResultWhileThePageIsDetachedStillEndsTheDuel) {
    // Mode 3 is watching a duel. Its end has to reset the mode even though there is no page to
    // draw the result on.
    Receive("duel_state 3 1");
    App().gameWindows->Detach();
    Receive("duel_result 95 0 " + Fighter("Ana", 2, Stats) + " " + Fighter("Bo", 1, Stats));
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
    EXPECT_EQ(Duels().duelMode, 0) << "the spectator may cast again";
}

// Builds a lobby with 120 seconds left and six seats, of which the first and the last are taken
// and the third is up to the caller. The waiting players W1, W2 and so on follow the seats. In
// self, a positive number is a place in the waiting list, a negative one a seat, and 0 neither.
std::string Lobby(std::int32_t self, bool open, std::size_t waiting, const std::string& seat3 = "-") {
    std::string packet = Text::Format("fa_lobby 120 {0} Oak%20Clan {1} Ana|10|0|2|0 - {2} - - Bo|12|0|4|1",
                                      open ? "true" : "false", self, seat3);
    for (std::size_t i = 0; i < waiting; ++i) packet += Text::Format(" W{0}|5|0|1|0", i + 1);
    return packet;
}

TEST_F(ArenaTest, TheFamilyLobbyPagesItsWaitingListAndFollowsThePlayer) {
    struct Case {
        std::string packet;
        bool valid;
    };
    // The player's place must exist: 1 needs somebody waiting, and -6 is the last seat, so -7 is
    // refused. The waiting list may hold 44 but not 45. The remaining rows have a seat with six
    // parts, 3601 seconds and a capitalised bool.
    const Case cases[] = {
        {Lobby(0, false, 0), true},
        {Lobby(1, false, 0), false},
        {Lobby(-7, false, 0), false},
        {Lobby(-6, false, 0), true},
        {Lobby(44, false, 44), true},
        {Lobby(0, false, 45), false},
        {Lobby(0, false, 0, "Cy|1|0|1|0|9"), false},
        {"fa_lobby 3601 true Oak 0 - - - - - -", false},
        {"fa_lobby 60 True Oak 0 - - - - - -", false},
    };
    for (const auto& c : cases) {
        Arena::FamilyArenaLobby lobby;
        EXPECT_EQ(Arena::TryParseFamilyArenaLobby(GamePacket(c.packet), lobby), c.valid) << c.packet.substr(0, 60);
    }
    // Thirteen waiting on three pages means five or six to a page, and either way the eighth is on
    // the second page, which is number 1 counted from 0.
    Receive(Lobby(8, true, 13));
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::FamilyArenaLobby);
    EXPECT_EQ(Duels().familyArenaPage, 1) << "the page that shows the player";
    EXPECT_EQ(Texts("arena-value").back(), "2 / 3");
    EXPECT_EQ(Texts("arena-timer"), (std::vector<std::string>{"02:00"}));
    const auto selected = App().gameWindows->Overlay()->QueryAll({}, "arena-roster-selected");
    ASSERT_EQ(selected.size(), 1u);
    Duels().familyArenaPage = 5;
    Duels().RefreshFamilyArenaLobby();
    EXPECT_EQ(Duels().familyArenaPage, 2) << "clamped into the pages";
    // Goes back from the last page to the middle one. The tap redraws the page, so the loop stops
    // there and does not go on with buttons queried before it.
    for (auto* button : App().gameWindows->Overlay()->QueryAll<ui::Button>()) {
        if (button->Text() == "‹") {
            headless.Tap(*button);
            break;
        }
    }
    EXPECT_EQ(Texts("arena-value").back(), "2 / 3");
    // Place -3 is the third seat, now taken by Cy.
    Receive(Lobby(-3, false, 13, "Cy|1|0|1|0"));
    EXPECT_EQ(Texts("arena-subheading").back(), "Confirmed seat  3");
    headless.Tap(*Duels().familyArenaJoin);
    EXPECT_EQ(connection.SentStartingWith({"guri"}), (std::vector<std::string>{"guri 5071"}));
    // One second past the lobby's 120: the countdown has run out, so the button locks and the
    // lobby cannot be reopened.
    headless.Advance(121);
    EXPECT_FALSE(Duels().familyArenaJoin->EnabledSelf());
    EXPECT_FALSE(Duels().CanReopenFamilyArena());
    // A lobby of 0 seconds with nothing after it is the signal to forget the lobby and close its
    // window.
    Receive("fa_lobby 0");
    EXPECT_FALSE(Duels().familyArenaLobby);
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
}

TEST_F(ArenaTest, TheFamilyResultStandsOnAPodium) {
    struct Case {
        std::string packet;
        bool valid;
        std::size_t standings;
    };
    // A family is name, score and head count, followed by that many people. The second row
    // promises three people but brings two, the third ends a person with 1 where the word true or
    // false belongs, the fourth lists four families and the fifth has a family of nobody.
    const Case cases[] = {
        {"fa_result 300 true Oak|1200|2 Ana|10|0|2|0|true Bo|12|0|4|1|false Elm|800|1 Cy|9|0|1|0|false", true, 2},
        {"fa_result 300 true Oak|1200|3 Ana|10|0|2|0|true Bo|12|0|4|1|false", false, 0},
        {"fa_result 300 true Oak|1200|1 Ana|10|0|2|0|1", false, 0},
        {"fa_result 300 false A|1|1 Ana|1|0|0|0|true B|1|1 Ana|1|0|0|0|true C|1|1 Ana|1|0|0|0|true D|1|1 "
         "Ana|1|0|0|0|true",
         false, 0},
        {"fa_result 300 true Oak|1200|0", false, 0},
    };
    for (const auto& c : cases) {
        Arena::FamilyArenaResult result;
        ASSERT_EQ(Arena::TryParseFamilyArenaResult(GamePacket(c.packet), result), c.valid) << c.packet;
        if (c.valid) {
            EXPECT_EQ(result.Standings.size(), c.standings);
        }
    }
    Receive(cases[0].packet);
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::FamilyArenaResult);
    EXPECT_EQ(Texts("arena-podium-family"), (std::vector<std::string>{"Elm", "Oak"})) << "second, then first";
    // Counts the people whose last part is true: Ana but not Bo for Oak, nobody for Elm.
    EXPECT_EQ(Texts("arena-podium-count"), (std::vector<std::string>{"0/1 at finish", "1/2 at finish"}));
    EXPECT_EQ(Texts("arena-podium-score"), (std::vector<std::string>{"800 points", "1,200 points"}));
    const auto people = App().gameWindows->Overlay()->QueryAll<ui::Button>({}, "arena-podium-person");
    // People follow the podium's order, so Elm's Cy is 0, Oak's Ana 1 and Bo 2.
    headless.Tap(*people[2]);
    EXPECT_EQ(Texts("arena-podium-inspect"), (std::vector<std::string>{"Bo  ·  Lv.12"}));
}

}  // namespace
}  // namespace quorvel
