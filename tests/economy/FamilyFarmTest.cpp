/*
 * Checks the farm lines first as plain parsing and then through the state and window they build. A
 * snapshot begins with farm_begin, gathers resident, structure, feed and enclosure lines, and
 * replaces the accepted state only if it is whole when farm_end arrives. A command marks the farm
 * busy until farm_ready or an accepted snapshot answers it. The fixture puts the player on the
 * family miniland with the farm object in slot 5: snapshots are ignored on another map, and
 * commands are refused when the object is not in the slot that farm_begin names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "economy/FamilyFarm.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/InlineStyle.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/IntegerField.h"
#include "platform/ui/controls/Label.h"
#include "social/Family.h"
#include "support/HeadlessApp.h"
#include "support/RecordingConnection.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
const std::string Male(32, 'a');
// Ids are 32 hexadecimal digits, and this one mixes upper and lower case to show that both are
// accepted.
const std::string Female = "0123456789ABCDEF0123456789abcdef";

// Builds a resident line that is valid unless an argument breaks it. A breeding of -1 means no
// countdown and a partner of "-" means none.
std::string Animal(const std::string& id, int gender, const std::string& breeding = "-1",
                   const std::string& partner = "-") {
    return Text::Format("farm_animal {0} 2500 {1} 1000 100 100 false Jo%20Ann x y {2} {3} 0", id, gender, breeding,
                        partner);
}

TEST(FarmLines, BeginningWantsTheExactCapacityAndWordBooleans) {
    // The second argument is the current time, to which the remaining seconds are added: 100 and
    // 90 give 190. The words for true and false may be in any letter case.
    const auto good = FamilyFarm::ParseFarmBeginning(GamePacket("farm_begin 4 5 TRUE fAlSe 2 10 90"), 100);
    ASSERT_TRUE(good);
    EXPECT_TRUE(good->Open);
    EXPECT_FALSE(good->Manage);
    EXPECT_EQ(good->ExpectedAnimals, 2u);
    EXPECT_DOUBLE_EQ(good->UpkeepAt, 190);
    // In order: a capacity written 010, digits for booleans, family 0, slot 32768, 11 residents,
    // an upkeep one second over an hour, a missing field and an extra one.
    for (const char* bad : {"farm_begin 4 5 true false 2 010 90", "farm_begin 4 5 1 0 2 10 90",
                            "farm_begin 0 5 true false 2 10 90", "farm_begin 4 32768 true false 2 10 90",
                            "farm_begin 4 5 true false 11 10 90", "farm_begin 4 5 true false 2 10 3601",
                            "farm_begin 4 5 true false 2 10", "farm_begin 4 5 true false 2 10 90 1"}) {
        EXPECT_FALSE(FamilyFarm::ParseFarmBeginning(GamePacket(bad), 0)) << bad;
    }
}

TEST(FarmLines, ResidentsAreStrictAndUnescapeTheirCatcher) {
    // A countdown of 60 seconds read at time 10 ends at 70.
    const auto good = FamilyFarm::ParseFarmAnimal(GamePacket(Animal(Female, 1, "60", Male)), 10);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->Catcher, "Jo Ann");
    EXPECT_DOUBLE_EQ(good->BreedingUntil, 70);
    EXPECT_FALSE(good->CanBreed()) << "paired";
    const auto idle = FamilyFarm::ParseFarmAnimal(GamePacket(Animal(Male, 0)), 10);
    ASSERT_TRUE(idle);
    // Without a countdown the end time is 0, not the 9 that adding -1 to the current time would
    // give.
    EXPECT_DOUBLE_EQ(idle->BreedingUntil, 0);
    EXPECT_TRUE(idle->CanBreed());
    // In order: an id of 31 digits, an id with a letter beyond f, gender 2, a countdown below -1,
    // one a second longer than a day, a partner that is neither an id nor "-", an extra field,
    // loyalty 1001, a digit for a boolean and a negative last field.
    for (const std::string& bad :
         {Animal(Male.substr(1), 0), Animal(std::string(32, 'g'), 0), Animal(Male, 2), Animal(Male, 0, "-2"),
          Animal(Male, 0, "86401"), Animal(Male, 0, "-1", "none"), Animal(Male, 0) + " 1",
          Text::Format("farm_animal {0} 2500 0 1001 100 100 false - x y -1 - 0", Male),
          Text::Format("farm_animal {0} 2500 0 1000 100 100 0 - x y -1 - 0", Male),
          Text::Format("farm_animal {0} 2500 0 1000 100 100 false - x y -1 - -1", Male)}) {
        EXPECT_FALSE(FamilyFarm::ParseFarmAnimal(GamePacket(bad), 0)) << bad;
    }
}

TEST(FarmLines, StructureMaterialsLeaveOutEmptyPairs) {
    // A pair with count 0 is dropped without refusing the line, so only 2031:3 is left.
    const auto good = FamilyFarm::ParseFarmStructure(GamePacket("farm_structure 7 3190 9000 True 2030:0,2031:3"));
    ASSERT_TRUE(good);
    ASSERT_EQ(good->Materials.size(), 1u);
    EXPECT_EQ(good->Materials[0], (std::pair<std::int32_t, std::int32_t>{2031, 3}));
    // "-" stands for an empty list and is valid, unlike the empty field refused below.
    EXPECT_TRUE(FamilyFarm::ParseFarmStructure(GamePacket("farm_structure 7 3192 10000 false -"))->Materials.empty());
    // In order: a pair of three parts, item 0, count 32768, structure 3191 where 3190 and 3192 are
    // accepted, slot 256, condition 0, an empty list and a trailing comma.
    for (const char* bad : {"farm_structure 7 3190 9000 true 2030:1:2", "farm_structure 7 3190 9000 true 0:1",
                            "farm_structure 7 3190 9000 true 2030:32768", "farm_structure 7 3191 9000 true -",
                            "farm_structure 256 3190 9000 true -", "farm_structure 7 3190 0 true -",
                            "farm_structure 7 3190 9000 true ", "farm_structure 7 3190 9000 true 2030:1,"}) {
        EXPECT_FALSE(FamilyFarm::ParseFarmStructure(GamePacket(bad))) << bad;
    }
}

// The farm on the family miniland on the manual clock, its farm object placed in slot 5.
class FamilyFarmTest : public ::testing::Test {
protected:
    // The map and the placed object are what snapshots and commands depend on, so both are in
    // place before a test begins.
    FamilyFarmTest() : connection(headless.EnterWorld(Player)) {
        Receive(Text::Format("at {0} {1} 14 16 2 0", Player, MobileWorld::FamilyMinilandMap));
        Receive("mlobjlst 5.1.5.20.2.1.100.0.0");
    }

    MobileApp& App() { return headless.App(); }
    FamilyFarm& Farm() { return *App().familyFarm; }
    // Steps after every line, so the app has handled it before the next one arrives.
    void Receive(const std::string& line) {
        connection.Receive(line);
        headless.Step();
    }
    void Receive(const std::vector<std::string>& lines) {
        for (const std::string& line : lines) Receive(line);
    }
    // A complete snapshot announcing `announced` residents around the given middle lines.
    void Snapshot(std::size_t announced, const std::vector<std::string>& middle, const std::string& open = "true") {
        // The announced number is sent as given, so a test can announce more or fewer residents
        // than it sends.
        Receive(Text::Format("farm_begin 4 5 {0} true {1} 10 120", open, announced));
        Receive(middle);
        // The closing line carries the loyalty, 500, and the hours of feed, 40.
        Receive("farm_end 500 40");
    }
    // Returns the first button whose text begins with the prefix, or null if there is none, so
    // callers check before tapping.
    ui::Button* Button(std::string_view prefix) {
        for (ui::Button* button : App().gameWindows->Overlay()->QueryAll<ui::Button>()) {
            if (button->Text().starts_with(prefix)) return button;
        }
        return nullptr;
    }
    // Leaves out the feed packets deposit, withdraw and repos, which the feed tests collect by
    // their own prefixes.
    std::vector<std::string> Commands() const { return connection.SentStartingWith({"farm ", "u_i "}); }
    // The quantity form in the feed details: the typed count, then its button.
    void Submit(const std::string& typed, std::string_view action) {
        ASSERT_TRUE(Farm().farmFeedDetails);
        auto* field = Farm().farmFeedDetails->Query<ui::IntegerField>();
        ASSERT_TRUE(field);
        // Passed as text, so a value such as -3 reaches the form's own limits.
        field->SetValue(typed);
        for (ui::Button* button : Farm().farmFeedDetails->QueryAll<ui::Button>()) {
            if (button->Text() == action) return headless.Tap(*button);
        }
        FAIL() << "no " << action;
    }

    // Declared before connection, which refers to an object obtained from it.
    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(FamilyFarmTest, AnAcceptedSnapshotOpensTheWindow) {
    Snapshot(2, {Animal(Male, 0), Animal(Female, 1), "farm_structure 3 3190 10000 true -", "farm_food 0 2077 5 10",
                 "farm_enclosure 30"});
    // The state is set only once farm_end has been accepted, and the same step opens the window
    // without a tap.
    ASSERT_TRUE(Farm().farmState);
    EXPECT_EQ(Farm().farmState->Animals.size(), 2u);
    EXPECT_EQ(Farm().farmState->Animals[0].Id, Male) << "arrival order";
    EXPECT_EQ(Farm().farmState->Enclosure, 30);
    EXPECT_EQ(Farm().farmState->Loyalty, 500);
    EXPECT_EQ(Farm().farmState->FeedHours, 40);
    EXPECT_TRUE(Farm().farmWindowOpen);
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::FamilyFarm);
}

// Each broken snapshot leaves the accepted one, with its single resident, in place.
TEST_F(FamilyFarmTest, ABrokenSnapshotKeepsThePreviousOne) {
    Snapshot(1, {Animal(Male, 0)});
    ASSERT_TRUE(Farm().farmState);
    std::vector<std::string> eleven;
    // The last digit differs in each, so the ids are distinct and only the number of residents is
    // wrong. The case announces 10, because farm_begin itself is refused with 11.
    for (int i = 0; i < 11; ++i) eleven.push_back(Animal(std::string(31, 'c') + "0123456789a"[i], 0));
    std::vector<std::string> structures;
    // The remainder makes the 257th line use slot 0 again, while every slot number stays valid.
    for (int i = 0; i < 257; ++i) structures.push_back(Text::Format("farm_structure {0} 3190 5 true -", i % 256));
    std::vector<std::string> many;
    // Without the remainder the 257th line names slot 256, one past the last valid slot.
    for (int i = 0; i < 257; ++i) many.push_back(Text::Format("farm_structure {0} 3190 5 true -", i));
    struct Case {
        const char* name;
        std::size_t announced;
        std::vector<std::string> lines;
    };
    for (const Case& broken : std::vector<Case>{
             {"announced 3, sent 2", 3, {Animal(Male, 0), Animal(Female, 1)}},
             {"same resident twice", 2, {Animal(Male, 0), Animal(Male, 0)}},
             {"eleven residents", 10, eleven},
             {"same food cell twice", 0, {"farm_food 0 2077 5 10", "farm_food 0 2078 5 10"}},
             {"food cell 10", 0, {"farm_food 10 2077 5 10"}},
             {"same structure slot twice", 0, structures},
             {"a slot past 255", 0, many},
             {"enclosure too large", 0, {"farm_enclosure 1000001"}},
         }) {
        Snapshot(broken.announced, broken.lines);
        ASSERT_TRUE(Farm().farmState) << broken.name;
        EXPECT_EQ(Farm().farmState->Animals.size(), 1u) << broken.name;
        // The half-built snapshot is dropped as well, so later lines cannot be added to it.
        EXPECT_FALSE(Farm().farmIncoming) << broken.name;
    }
    Receive("farm_end 500 40");
    Receive(Animal(Female, 1));
    EXPECT_EQ(Farm().farmState->Animals.size(), 1u) << "lines outside a snapshot are ignored";
}

TEST_F(FamilyFarmTest, AnotherFamilysFarmAndAnotherMapAreIgnored) {
    // Snapshot sends farm_begin for family 4, so 9 makes it another family's farm.
    App().family->familyId = 9;
    Snapshot(0, {});
    EXPECT_FALSE(Farm().farmState);
    App().family->familyId = 4;
    Snapshot(0, {});
    EXPECT_TRUE(Farm().farmState);
    Farm().CloseFamilyFarmWindow(false);
    // By the last check the state accepted above must be gone and the snapshot sent on this other
    // map must not have been taken.
    Receive(Text::Format("at {0} {1} 14 16 2 0", Player, HeadlessApp::MapId));
    Snapshot(0, {});
    EXPECT_FALSE(Farm().farmState);
}

TEST_F(FamilyFarmTest, VitalsKeepTenEntitiesAndForgetOnesThatLeave) {
    for (int entity = 1; entity <= 10; ++entity) Receive(Text::Format("farm_vitals {0} 50 60 700", entity));
    // The ten places are taken, so a new entity is turned away, while the update for entity 3
    // below still goes through.
    Receive("farm_vitals 11 50 60 700");
    EXPECT_EQ(Farm().farmResidentVitals.size(), 10u);
    EXPECT_FALSE(Farm().farmResidentVitals.contains(11));
    Receive("farm_vitals 3 1 2 3");
    EXPECT_EQ(Farm().farmResidentVitals.at(3).Loyalty, 3);
    // Health above 100, loyalty above 1000, a missing field and entity 0 are refused. A refused
    // line leaves the values 1, 2 and 3 received just before.
    for (const char* bad :
         {"farm_vitals 3 101 2 3", "farm_vitals 3 1 2 1001", "farm_vitals 3 1 2", "farm_vitals 0 1 2 3"}) {
        Receive(bad);
        EXPECT_EQ(Farm().farmResidentVitals.at(3).HP, 1) << bad;
    }
    // Entity 3 leaves, which frees a place, and entity 11 is now accepted.
    Receive("out 2 3 0");
    Receive("farm_vitals 11 50 60 700");
    EXPECT_FALSE(Farm().farmResidentVitals.contains(3));
    EXPECT_TRUE(Farm().farmResidentVitals.contains(11));
}

TEST_F(FamilyFarmTest, BreedingPairsOppositeGendersAndWaitsForTheServer) {
    // A second resident of gender 0, to tell moving the selection from completing a pair.
    const std::string other(32, 'b');
    Snapshot(3, {Animal(Male, 0), Animal(other, 0), Animal(Female, 1)});
    Farm().ChooseFarmPair(Male);
    EXPECT_EQ(Farm().farmBreedParent, Male);
    Farm().ChooseFarmPair(other);
    EXPECT_EQ(Farm().farmBreedParent, other) << "same gender moves the selection";
    Farm().ChooseFarmPair(other);
    EXPECT_FALSE(Farm().farmBreedParent) << "tapped again";
    Farm().ChooseFarmPair(Male);
    // The opposite gender completes the pair, and the command carries both ids, here in the order
    // they were tapped.
    Farm().ChooseFarmPair(Female);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"farm breed " + Male + " " + Female}));
    EXPECT_TRUE(Farm().farmBusy);
    // A command during the wait is refused with false. It is not queued, as the farm still has to
    // be asked again after farm_ready.
    EXPECT_FALSE(Farm().SendFarmCommand("farm refresh")) << "busy";
    Receive("farm_ready");
    EXPECT_FALSE(Farm().farmBusy);
    // This makes the farm busy again, so the snapshot below is what clears it.
    EXPECT_TRUE(Farm().SendFarmCommand("farm refresh"));
    Snapshot(0, {});
    EXPECT_FALSE(Farm().farmBusy) << "an accepted snapshot answers";
}

TEST_F(FamilyFarmTest, CommandsNeedThePlacedFarmObject) {
    // Names slot 6 while the object lies in slot 5. The window opens all the same, but no command
    // goes out.
    Receive("farm_begin 4 6 true true 0 10 120");
    Receive("farm_end 0 0");
    ASSERT_TRUE(Farm().farmWindowOpen);
    EXPECT_FALSE(Farm().SendFarmCommand("farm refresh"));
    EXPECT_TRUE(Commands().empty());
}

TEST_F(FamilyFarmTest, OnlyThePlayerClosingTellsTheServer) {
    Snapshot(0, {});
    // The server's close clears the window, the state and the panel.
    Receive("farm_close");
    EXPECT_FALSE(Farm().farmWindowOpen);
    EXPECT_FALSE(Farm().farmState);
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);
    Snapshot(0, {});
    App().gameWindows->Close();
    App().gameWindows->Close();
    // Counted over the whole test: the server's close sent nothing, the player's first Close sent
    // one line, and the second found nothing open.
    EXPECT_EQ(connection.SentStartingWith({"farm close"}), (std::vector<std::string>{"farm close"}));
}

TEST_F(FamilyFarmTest, OnlyWornStructuresWithMaterialsOfferARepair) {
    // Slot 3 is below the full 10000 and has materials. Slot 4 is at full condition and slot 5
    // lists no materials, so neither gets a button.
    Snapshot(0, {"farm_structure 3 3190 9000 true 2030:2", "farm_structure 4 3192 10000 true 2030:2",
                 "farm_structure 5 3192 100 true -"});
    Farm().SelectFarmTab(FamilyFarm::FarmTab::Maintenance);
    headless.Step();
    ui::Button* repair = Button("Repair");
    ASSERT_NE(repair, nullptr);
    // Counts the exact text, since the helper above stops at its first match.
    EXPECT_EQ(std::ranges::count_if(App().gameWindows->Overlay()->QueryAll<ui::Button>(),
                                    [](ui::Button* button) { return button->Text() == "Repair"; }),
              1);
    headless.Tap(*repair);
    // The command names the slot and the condition the player saw, 9000.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"farm repair 3 9000"}));
}

TEST_F(FamilyFarmTest, AMoveToItsOwnCellCancelsAndAStaleOneSendsNothing) {
    Snapshot(0, {"farm_food 0 2077 5 10"});
    Farm().SelectFarmTab(FamilyFarm::FarmTab::Food);
    struct Case {
        FamilyFarm::FeedMove move;
        std::int32_t to;
    };
    // Cell 0 holds 5 of item 2077. Tapping cell 0 itself cancels; a move of 6 asks for more than
    // is there; 2078 is not the item in the cell. Only the move of 3 matches and is sent as
    // source, quantity and target.
    for (const Case& tap :
         std::vector<Case>{{{0, 2077, 5}, 0}, {{0, 2077, 6}, 2}, {{0, 2078, 5}, 2}, {{0, 2077, 3}, 2}}) {
        Farm().farmFeedMove = tap.move;
        Farm().ChooseFarmFeedCell(tap.to);
        // The chosen move is dropped whether or not it was sent, so it cannot act on a later tap.
        EXPECT_FALSE(Farm().farmFeedMove);
    }
    EXPECT_EQ(connection.SentStartingWith({"repos "}), (std::vector<std::string>{"repos 0 3 2"}));
}

// The warehouse's form: 1 for nothing or less, at most the stack and 99; a move takes the typed count along.
TEST_F(FamilyFarmTest, TheQuantityFormSendsTheTypedCount) {
    // The bag stack of 120 is above the limit of 99 and the 40 in feed cell 0 is below it, so the
    // same typed 500 meets a different limit in each form.
    Receive("inv 1 0.2077.120");
    Snapshot(0, {"farm_food 0 2077 40 10"});
    Farm().SelectFarmTab(FamilyFarm::FarmTab::Food);
    const auto cells = Farm().farmContent->QueryAll({}, "exchange-cell");
    ASSERT_EQ(cells.size(), 10u);
    for (const ui::Element* cell : cells) {
        const ui::StyleValue* art = cell->Style().Get(ui::PropertyId::BackgroundImage);
        EXPECT_TRUE(art && std::holds_alternative<ui::ImageRef>(*art) && std::get<ui::ImageRef>(*art).texture)
            << "every cell stands on the inventory's slot art";
    }
    struct Case {
        const char* typed;
        const char* deposit;
        const char* withdraw;
    };
    // -3 becomes 1 in both forms and 7 passes unchanged. 500 becomes 99 for the deposit and 40 for
    // the withdrawal. A deposit names bag, slot, count and feed cell; a withdrawal names cell and
    // count.
    for (const Case& c : {Case{"-3", "deposit 1 0 1 2", "withdraw 0 1"}, Case{"7", "deposit 1 0 7 2", "withdraw 0 7"},
                          Case{"500", "deposit 1 0 99 2", "withdraw 0 40"}}) {
        connection.sent.clear();
        Farm().OpenFarmFoodDeposit();
        headless.Tap(*Farm().farmFeedDetails->QueryAll({}, "npc-commerce-row").at(0));
        ASSERT_TRUE(Farm().farmFeedDeposit);
        Farm().ChooseFarmFeedCell(2);
        Submit(c.typed, "Deposit");
        EXPECT_FALSE(Farm().farmFeedDeposit) << "the form's end drops the choice";
        // Answers the deposit before the withdrawal, as a busy farm takes no further command. No
        // new snapshot follows, so the counts stay the same for the next case.
        Receive("farm_ready");
        Farm().ChooseFarmFeedCell(0);
        Submit(c.typed, "Withdraw");
        Receive("farm_ready");
        EXPECT_EQ(connection.SentStartingWith({"deposit ", "withdraw "}),
                  (std::vector<std::string>{c.deposit, c.withdraw}))
            << c.typed;
    }
    Farm().ChooseFarmFeedCell(0);
    // Move sends nothing yet: it keeps the count of 6 until a target cell is tapped.
    Submit("6", "Move");
    ASSERT_TRUE(Farm().farmFeedMove);
    EXPECT_EQ(Farm().farmFeedMove->Quantity, 6);
    Farm().ChooseFarmFeedCell(3);
    EXPECT_EQ(connection.SentStartingWith({"repos "}), (std::vector<std::string>{"repos 0 6 3"}));
}

TEST_F(FamilyFarmTest, AClockWithoutCountdownShowsZero) {
    // The resident is paired but its countdown is -1, so its end time is 0. It still gets a clock,
    // which stops at zero and does not show a negative time.
    Snapshot(1, {Animal(Male, 0, "-1", Female)});
    headless.Step();
    ASSERT_EQ(Farm().farmBreedingClocks.size(), 1u);
    EXPECT_EQ(Farm().farmBreedingClocks.front().first->Text(), "Breeding  0:00:00");
}

}  // namespace
}  // namespace quorvel
