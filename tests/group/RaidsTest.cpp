/*
 * Checks the raid state and its HUD, from parsing one roster entry to a running raid with bosses,
 * clock and objectives. Two plain tests call the static helpers; the others use a fixture that
 * enters the world as player 77 and plays the server by passing packet lines to a recording
 * connection. A packet changes the state in Raids, one step lets the app catch up, and the test
 * then reads that state, the HUD elements or the commands sent back. Packet order matters:
 * membership, leader and roster make a lobby, and "raid 5 1" turns it into a running raid.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// Several packets below spell this id out as 77, so the two must change together.
constexpr std::int32_t Player = 77;

// Seven parts joined by dots, with level 60 first and the id last. Without a name the member is
// called after its id, so 4021 becomes "M4021". A name with dots is passed through as it is.
std::string Entry(std::int32_t id, const std::string& name = "") {
    return Text::Format("60.0.2.0.{0}.1.{1}", name.empty() ? Text::Format("M{0}", id) : name, id);
}

// The roster packet listing those members in order.
std::string Roster(const std::vector<std::int32_t>& ids, const char* header = "rdlst") {
    std::string packet = Text::Format("{0} 1 2 3", header);
    for (const std::int32_t id : ids) packet += " " + Entry(id);
    return packet;
}

std::vector<std::int32_t> Ids(std::int32_t from, std::int32_t count) {
    std::vector<std::int32_t> ids;
    for (std::int32_t i = 0; i < count; ++i) ids.push_back(from + i);
    return ids;
}

// Reads the inline width that the bars are filled with. Without such a width the result is -1,
// which no expected fill equals, so a bar that was not set cannot pass for an empty one. A width
// stored as something other than a length makes std::get throw.
float WidthPercent(const ui::Element& element) {
    const ui::StyleValue* width = element.Style().Get(ui::PropertyId::Width);
    return width ? std::get<ui::Length>(*width).value : -1;
}

TEST(RaidMember, EntriesOfSevenOrEightPartsAndNamesThatHoldDots) {
    struct Case {
        const char* entry;
        bool valid;
        std::int32_t id;
        std::int32_t icon;
        const char* name;
    };
    // The end of an entry is flag.id or flag.id.icon, and the flag must be 0 or 1. That tells a
    // dotted name from an extra part: in Ana.1.4021.0.5 the end reads as flag 0 and id 5, and
    // "Ana.1.4021" is left as the name. An icon of 0 counts as not given. The derived icons fit
    // 32000 + 40 * third part + 20 * flag, so 2 and 1 give 32100, and 4 and 1 give 32180.
    const Case cases[] = {
        {"60.0.2.0.Ana.1.4021", true, 4021, 32100, "Ana"},
        {"60.0.2.0.Ana.0.4021", true, 4021, 32080, "Ana"},
        {"60.0.4.0.Ana.1.4021", true, 4021, 32180, "Ana"},
        {"60.0.2.0.Ana.1.4021.555", true, 4021, 555, "Ana"},
        {"60.0.2.0.Ana.1.4021.0", true, 4021, 32100, "Ana"},
        // A name holding dots keeps them: the trailing parts are read from the end.
        {"60.0.2.0.Ana.Lee.1.4021", true, 4021, 32100, "Ana.Lee"},
        {"60.0.2.0.A.b.c.1.4021.555", true, 4021, 555, "A.b.c"},
        {"60.0.2.0.Ana.1.4021.0.5", true, 5, 32080, "Ana.1.4021"},
        {"60.0.2.0..1.4021", false, 0, 0, ""},
        {"60.0.2.0.Ana.1.0", false, 0, 0, ""},
        {"60.0.2.0.Ana.2.4021.70000", false, 0, 0, ""},
        {"70000.0.2.0.Ana.1.4021", false, 0, 0, ""},
        {"60.x.2.0.Ana.1.4021", false, 0, 0, ""},
        {"60.0.256.0.Ana.1.4021", false, 0, 0, ""},
        {"60.0.2.-1.Ana.1.4021", false, 0, 0, ""},
        {"60.0.2.0.Ana.1", false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        const auto tokens = Text::Split(c.entry, '.');
        const auto member = Raids::ParseRaidMember(tokens);
        // This has to stop the test on a mismatch, because the lines below read the member. Level
        // is 60 in the valid cases, and Health starts at 100 because an entry carries no vitals.
        ASSERT_EQ(member.has_value(), c.valid) << c.entry;
        if (!member) continue;
        EXPECT_EQ(member->Id, c.id) << c.entry;
        EXPECT_EQ(member->Icon, c.icon) << c.entry;
        EXPECT_EQ(member->Name, c.name) << c.entry;
        EXPECT_EQ(member->Level, 60) << c.entry;
        EXPECT_EQ(member->Health, 100) << c.entry;
    }
}

// Multiplying by 100 first would leave the 32-bit range: 30,000,000 * 100 is already
// 3,000,000,000, above 2,147,483,647. A maximum of 0 gives 0 instead of a division, and 9 of 3 is
// held at 100.
TEST(RaidFill, FillsAreComputedWithoutOverflow) {
    EXPECT_FLOAT_EQ(Raids::RaidFillPercent(500, 2000), 25);
    EXPECT_FLOAT_EQ(Raids::RaidFillPercent(2'000'000'000, 2'100'000'000), 2'000'000'000.0f * 100 / 2'100'000'000);
    EXPECT_FLOAT_EQ(Raids::RaidFillPercent(30'000'000, 40'000'000), 75);
    EXPECT_FLOAT_EQ(Raids::RaidFillPercent(5, 0), 0);
    EXPECT_FLOAT_EQ(Raids::RaidFillPercent(9, 3), 100);
}

class RaidsTest : public testing::Test {
protected:
    RaidsTest() : connection(headless.EnterWorld(Player)) {}

    MobileApp& App() { return headless.App(); }
    Raids& Raid() { return *App().raids; }
    // The step after the packet lets the app run once before the test looks at the HUD or at the
    // commands sent.
    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    std::vector<std::string> Texts(std::string_view className) {
        std::vector<std::string> texts;
        for (const auto* label : Raid().raidHud->QueryAll<ui::Label>({}, className)) texts.push_back(label->Text());
        return texts;
    }
    std::size_t Rows() { return Raid().raidColumns->QueryAll({}, "raid-row").size(); }
    // A lobby led by `leader` with the player and those members.
    void Lobby(std::int32_t leader, const std::vector<std::int32_t>& others) {
        // The leader comes first, then the player unless he leads, then the others, and membership
        // and roster use the same order. Lobby(4021, {4022}) therefore lists 4021, 77, 4022, which
        // fixes the order of rows, kick buttons and ready marks. The helper stops before "raid 5
        // 1", so the raid has not started.
        std::vector<std::int32_t> ids{leader};
        if (leader != Player) ids.push_back(Player);
        ids.insert(ids.end(), others.begin(), others.end());
        std::string membership = "raid 0";
        for (const std::int32_t id : ids) membership += " " + std::to_string(id);
        Receive(membership);
        Receive(Text::Format("raid 2 {0}", leader));
        Receive(Roster(ids));
        Receive("raid 4");
    }

    // Must be declared before the connection: members are initialised in this order, and the
    // connection refers to what EnterWorld returns from this app.
    HeadlessApp headless;
    RecordingConnection& connection;
};

// Forty is the largest size taken. A longer roster or membership list is dropped whole rather than
// cut, so the first member is still 1000 after the list that starts at 2000, and the membership
// stays empty.
TEST_F(RaidsTest, FortyMembersFillTwoColumnsAndFortyOneFailTheSizeChecks) {
    Receive(Roster(Ids(1000, 40)));
    ASSERT_TRUE(Raid().raidHud->IsDisplayed());
    EXPECT_EQ(Raid().raidMembers.size(), 40u);
    const auto columns = Raid().raidColumns->QueryAll({}, "raid-column");
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0]->ChildCount(), 20u);
    EXPECT_EQ(columns[1]->ChildCount(), 20u);
    Receive(Roster(Ids(2000, 41)));
    EXPECT_EQ(Raid().raidMembers.front().Id, 1000) << "41 members are dropped";
    std::string membership = "raid 0";
    for (const std::int32_t id : Ids(2000, 41)) membership += " " + std::to_string(id);
    Receive(membership);
    EXPECT_TRUE(Raid().raidMembership.empty());
    EXPECT_EQ(Texts("raid-title"), (std::vector<std::string>{"Raid  40/40"}));
}

TEST_F(RaidsTest, ARosterWithADottedNameIsKeptAndANewRosterKeepsVitals) {
    Receive("rdlst 1 2 3 " + Entry(4021, "Ana.Lee") + " " + Entry(Player));
    ASSERT_EQ(Raid().raidMembers.size(), 2u);
    EXPECT_EQ(Raid().raidMembers[0].Name, "Ana.Lee");
    // Neither the unreadable entry nor the one for an unknown id stops the valid one from being
    // applied.
    Receive("raid 3 4021.40.30 bad 9.1.1");
    EXPECT_EQ(Raid().raidMembers[0].Health, 40);
    Receive("rdlst 1 2 3 " + Entry(Player) + " " + Entry(4021, "Ana.Lee") + " " + Entry(4021));
    EXPECT_EQ(Raid().raidMembers.size(), 2u) << "a repeated id drops the roster";
    // The order is turned round on purpose: vitals must follow the id, so 40 and 30 move with 4021
    // from index 0 to index 1.
    Receive("rdlst 1 2 3 " + Entry(Player) + " " + Entry(4021, "Ana.Lee"));
    EXPECT_EQ(Raid().raidMembers[1].Health, 40);
    EXPECT_EQ(Raid().raidMembers[1].Mana, 30);
    // A roster with the rdlstf header raises the capacity to at least 21: 15 becomes 21, while 30
    // stays.
    Raid().raidCapacity = 15;
    Receive(Roster({Player}, "rdlstf"));
    EXPECT_EQ(Raid().raidCapacity, 21);
    Raid().raidCapacity = 30;
    Receive(Roster({Player}, "rdlstf"));
    EXPECT_EQ(Raid().raidCapacity, 30);
}

TEST_F(RaidsTest, VitalsColourTheRowsAndAZeroHealthMarksTheNameDead) {
    // The rows show vitals once the raid runs, so the start comes before the roster that builds
    // them.
    Receive("raid 5 1");
    Receive(Roster({Player, 4021}));
    struct Case {
        std::int32_t health;
        const char* picture;
        bool dead;
    };
    const Case cases[] = {{51, "hp-green", false},
                          {50, "hp-yellow", false},
                          {21, "hp-yellow", false},
                          {20, "hp-red", false},
                          {0, "hp-red", true}};
    for (const auto& c : cases) {
        Receive(Text::Format("raid 3 4021.{0}.60", c.health));
        // The view is looked up again after each packet, and at() throws if the member has no
        // vitals row. The fill width equals the health sent, and the dead mark belongs to 0 alone:
        // 20 is low but alive.
        const Raids::RaidVitalsView& view = Raid().raidVitals.at(4021);
        EXPECT_FLOAT_EQ(WidthPercent(*view.Health), static_cast<float>(c.health));
        EXPECT_FLOAT_EQ(WidthPercent(*view.Mana), 60);
        EXPECT_EQ(view.Name->HasClass("raid-dead"), c.dead) << c.health;
    }
}

TEST_F(RaidsTest, TheLeaderRemovesMembersInTheLobbyOnly) {
    Lobby(Player, {4021, 4022});
    const auto kicks = Raid().raidColumns->QueryAll<ui::Button>({}, "raid-kick");
    ASSERT_EQ(kicks.size(), 2u) << "one on every other row, none on the leader's";
    // The others follow the leader in list order, so the first button belongs to 4021.
    headless.Tap(*kicks[0]);
    EXPECT_EQ(connection.SentStartingWith({"rd "}), (std::vector<std::string>{"rd 3 4021"}));
    Receive("raid 5 1");
    EXPECT_TRUE(Raid().raidColumns->QueryAll({}, "raid-kick").empty());
    EXPECT_EQ(Raid().raidVitals.size(), 3u) << "after the start the rows show vitals";
}

TEST_F(RaidsTest, ReadinessNeedsOneAnswerPerMemberAndAnAnswerIsSentOnce) {
    Lobby(4021, {4022});
    // The roster holds 4021, 77 and 4022. A readiness list is taken whole or not at all: it needs
    // one entry for each of the three and states from 0 to 2. As long as a list is refused, the
    // check number stays 0.
    Receive("rdready 5 1 4021.1 77.0");
    EXPECT_EQ(Raid().raidCheck, 0) << "one entry short of the roster";
    Receive("rdready 5 1 4021.1 77.0 4022.0 4023.0");
    EXPECT_EQ(Raid().raidCheck, 0) << "one entry too many";
    Receive("rdready 5 1 4021.1 77.0 4021.2");
    EXPECT_EQ(Raid().raidCheck, 0) << "a repeated member";
    Receive("rdready 5 1 4021.1 77.0 4022.3");
    EXPECT_EQ(Raid().raidCheck, 0) << "a state out of range";
    Receive("rdready 5 1 4021.1 77.0 4022.2");
    ASSERT_EQ(Raid().raidCheck, 5);
    // The marks follow the roster: 4021 has state 1 for ready, the player 0 for no answer yet, and
    // 4022 has 2 for not ready.
    EXPECT_EQ(Texts("raid-ready"), (std::vector<std::string>{"✓", "?", "×"}));
    Receive("rdask 1 5 1 3");
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::RaidPrompt);
    EXPECT_EQ(App().gameWindows->Overlay()->Query<ui::Label>({}, "window-title")->Text(), "Raid readiness");
    headless.Tap(*App().gameWindows->Overlay()->Query<ui::Button>({}, "window-close"));
    EXPECT_EQ(connection.SentStartingWith({"rdready"}), (std::vector<std::string>{"rdready 1 5 0"}))
        << "closing the prompt answers not ready";
    // The list now holds state 2 for the player, so a prompt put back by hand must not send a
    // second answer. The count of sent commands therefore stays at 1.
    Receive("rdready 5 1 4021.1 77.2 4022.2");
    Raid().raidPrompt = Raids::RaidPrompt{1, 5, 1, 3};
    Raid().AnswerRaidPrompt(true);
    EXPECT_EQ(connection.SentStartingWith({"rdready"}).size(), 1u) << "the server recorded the first answer";
    Receive(Roster({4021, Player}));
    EXPECT_FALSE(Raid().raidReadiness.contains(4022)) << "the answers of members who left go with them";
    // Check number 0 closes the check and takes the marks off the rows.
    Receive("rdready 0 0");
    EXPECT_EQ(Raid().raidCheck, 0);
    EXPECT_TRUE(Texts("raid-ready").empty());
}

TEST_F(RaidsTest, TheLeadersStartPromptCountsTheReadyAndStartsTheRaid) {
    Lobby(Player, {4021, 4022, 4023, 4024});
    Receive("rdask 0 0 3 5");
    ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::RaidPrompt);
    EXPECT_EQ(Raid().raidPromptCount->Text(), "Ready  3/5");
    // Players 77, 4021 and 4023 have state 1, so counting the list gives 3 of 5, the same as the
    // prompt said.
    Receive("rdready 9 1 77.1 4021.1 4022.0 4023.1 4024.2");
    EXPECT_EQ(Raid().raidPromptCount->Text(), "Ready  3/5");
    EXPECT_FALSE(Raid().raidCheckButton->EnabledSelf()) << "a check is open";
    const auto buttons = App().gameWindows->Overlay()->Query({}, "raid-prompt-actions")->QueryAll<ui::Button>();
    // The first button starts the raid. A prompt of kind 0 sends the bare command; the later one
    // of kind 2 sends its check number and both counts along, giving "mkraid 9 3 5".
    headless.Tap(*buttons[0]);
    EXPECT_EQ(connection.SentStartingWith({"mkraid"}), (std::vector<std::string>{"mkraid"}));
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
    Receive("rdask 2 9 3 5");
    Raid().AnswerRaidPrompt(true);
    EXPECT_EQ(connection.SentStartingWith({"mkraid"}).back(), "mkraid 9 3 5");
    Receive("rdask 0 0 6 5");
    EXPECT_FALSE(Raid().raidPrompt) << "more ready than the total";
}

TEST_F(RaidsTest, BossBarsClockObjectivesAndVerdict) {
    Receive(Roster({Player}));
    Receive("raid 5 1");
    Receive("rboss 0 1 30000000 40000000 2105");
    // The second boss is sent with 4 as its first field but takes the second bar, and rboss2 then
    // updates that same bar.
    Receive("rboss 4 1 500 1000 2106");
    const auto& bars = Raid().raidBossBars;
    EXPECT_TRUE(bars[0].Bar->IsDisplayed());
    EXPECT_FLOAT_EQ(WidthPercent(*bars[0].Fill), 75) << "large values do not overflow";
    EXPECT_NE(bars[0].Label->Text().find("30,000,000 / 40,000,000"), std::string::npos) << bars[0].Label->Text();
    EXPECT_FLOAT_EQ(WidthPercent(*bars[1].Fill), 50);
    Receive("rboss2 0 1 1500 1000 2106");
    EXPECT_FLOAT_EQ(WidthPercent(*bars[1].Fill), 100) << "a current value above the maximum fills the bar";
    // A first field of -1 clears the boss bars.
    Receive("rboss -1");
    EXPECT_FALSE(bars[0].Bar->IsDisplayed());

    // The last field is the time left in tenths of a second: 900 is 90 s, shown as 01:30. After
    // 30.5 s there are 59.5 s left, and rounding up gives 01:00.
    Receive("evnt 1 0 1200 900");
    headless.Step();
    EXPECT_EQ(Raid().raidClock->Text(), "01:30");
    headless.Advance(30.5);
    EXPECT_EQ(Raid().raidClock->Text(), "01:00");
    Receive("evnt 10");
    EXPECT_FALSE(Raid().raidClock->IsDisplayed());

    // Monsters and levers arrive as total and number left, so 10 and 4 read 6/10, and 3 and 1 read
    // 2/3. Lives are shown as sent, 2 of 5.
    Receive("raidmbf 10 4 3 1 2 5 20");
    EXPECT_EQ(Raid().raidObjectives->Text(), "Monsters 6/10  Levers 2/3  Lives 2/5");
    Receive("raidmbf 10 11 3 1 2 5 20");
    EXPECT_EQ(Raid().raidObjective[1], 4) << "more left than the total";
    Receive("rdinfo 0 Crypt of Ash");
    EXPECT_EQ(Raid().raidTitle->Text(), "Crypt of Ash  1/20");
    // The verdict has to stay visible although the same packet ends the raid.
    Receive("raidbf 0 1 20");
    EXPECT_FALSE(Raid().raidActive);
    EXPECT_EQ(Raid().raidVerdict->Text(), "Raid cleared!");
    EXPECT_TRUE(Raid().raidVerdict->IsDisplayed());
}

TEST_F(RaidsTest, AResetForgetsTheRowsSoLaterObjectivesShowNoOldRoster) {
    Receive(Roster(Ids(1000, 5)));
    ASSERT_EQ(Rows(), 5u);
    Receive("raid 1 0");
    EXPECT_FALSE(Raid().raidHud->IsDisplayed());
    // An objectives packet is enough to show the HUD again, so rows kept from before the reset
    // would come back with it.
    Receive("raidmbf 10 4 3 1 2 5 20");
    EXPECT_TRUE(Raid().raidHud->IsDisplayed());
    EXPECT_EQ(Rows(), 0u);
}

TEST_F(RaidsTest, AnEmptyMembershipEndsARunningRaid) {
    Receive(Roster({Player, 4021}));
    Receive("raid 5 1");
    Receive("rboss 0 1 5 10 2105");
    ASSERT_TRUE(Raid().raidActive);
    // A membership packet without ids means the player is in no raid. It has to clear everything
    // the raid left behind: the running state, the boss with its maximum of 10, and the roster.
    Receive("raid 0");
    EXPECT_FALSE(Raid().raidVisible);
    EXPECT_FALSE(Raid().raidActive) << "no raid runs without members";
    EXPECT_EQ(Raid().raidBoss[0].MaxHp, 0);
    EXPECT_TRUE(Raid().raidMembers.empty());
}

TEST_F(RaidsTest, WhileARaidIsShownThePartyControlsDeferToIt) {
    // Membership alone counts as a raid being shown; no roster has arrived yet.
    Receive("raid 0 77 4021");
    App().party->OpenPartyControls();
    headless.Step();
    EXPECT_TRUE(connection.SentStartingWith({"psl"}).empty());
    const auto copy = App().party->partyControls->QueryAll<ui::Label>({}, "body-copy");
    ASSERT_EQ(copy.size(), 1u);
    EXPECT_EQ(copy[0]->Text(), "Use the raid roster to manage members.");
    EXPECT_TRUE(App().party->CanPlacePartyPing());
}

}  // namespace
}  // namespace quorvel
