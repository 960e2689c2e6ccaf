/*
 * Drives the miniland windows through a headless app: a test feeds in server lines, lets a frame
 * pass, then reads the Miniland state, the open panel and the lines sent back. The fixture starts
 * the player in its own miniland with 2500 gold and one production building, and the tests build
 * on that state. Tests of the building call OpenBuilding first, because the reward packet is
 * checked against the building that is open. The repair cases run one test body over different
 * prices and durabilities.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "economy/Miniland.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"
#include "support/HeadlessApp.h"
#include "support/RecordingConnection.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr std::int32_t Building = 5060;

// The miniland on the manual clock, the player in its own personal miniland with a production building placed.
class MinilandTest : public ::testing::Test {
protected:
    MinilandTest() : connection(headless.EnterWorld(Player)) {
        Receive("gold 2500");
        Receive(Text::Format("at {0} {1} 14 16 2 0", Player, MobileWorld::PersonalMinilandMap));
        Land().minilandBuildingVnums = std::set<std::int32_t>{Building};
        Land().minilandRepairGold = 25;
        Receive("mlinfo 0 3800 0 4 12 0 1 0 Welcome^in!");
        Receive("mlobjlst 5.1.5.20.2.1.100.0.0");
        // Set last because mlobjlst is what places the object. The vnum matches the set above, so
        // the object counts as a production building.
        App().world->MinilandObjectAt(5).Vnum = Building;
    }

    MobileApp& App() { return headless.App(); }
    Miniland& Land() { return *App().miniland; }
    void Receive(const std::string& line) {
        // One frame follows each line, so a test can check the result right after the call.
        connection.Receive(line);
        headless.Step();
    }
    // A failed ASSERT_EQ leaves this helper but not the test that called it, which then goes on
    // without the building panel.
    void OpenBuilding() {
        Receive(Text::Format("mlo_info 1 {0} 5 40 1 0 0 0 0 0 0 0 0 0 0 0 0 0", Building));
        ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::MinilandBuilding);
    }
    ui::Button* Button(std::string_view prefix) {
        for (ui::Button* button : App().gameWindows->Overlay()->QueryAll<ui::Button>()) {
            if (button->Text().starts_with(prefix)) return button;
        }
        return nullptr;
    }

    HeadlessApp headless;
    // Declared after headless because members are initialised in declaration order and this
    // reference comes from headless.EnterWorld.
    RecordingConnection& connection;
};

TEST_F(MinilandTest, InformationHasExactlyTenFieldsAndAnAccessOfZeroToTwo) {
    EXPECT_TRUE(Land().minilandOwner);
    EXPECT_EQ(Land().minilandIntro, "Welcome in!");
    EXPECT_EQ(Land().minilandAccess, 1);
    EXPECT_EQ(Land().minilandVisits, 4);
    EXPECT_EQ(Land().minilandVisitsTotal, 12);
    // Each packet breaks one rule: access 3, access -1, nine fields, eleven fields, a number that
    // does not parse. They carry 10 or z as points, so a total still at 3800 shows that none was
    // applied.
    for (const char* dropped : {"mlinfo 0 10 0 4 12 0 3 0 x", "mlinfo 0 10 0 4 12 0 -1 0 x", "mlinfo 0 10 0 4 12 0 0 0",
                                "mlinfo 0 10 0 4 12 0 0 0 x y", "mlinfo 0 z 0 4 12 0 0 0 x"}) {
        Receive(dropped);
        EXPECT_EQ(Land().minilandPoints, 3800) << dropped;
    }
    Receive("mlintro");
    EXPECT_EQ(Land().minilandIntro, "Welcome in!") << "alone it is ignored";
    Receive("mlintro a^b c");
    EXPECT_EQ(Land().minilandIntro, "a b c");
    Receive("mlpt 120 0");
    EXPECT_EQ(Land().minilandPoints, 120);
    Receive("mlinfobr 0 Rin 3 9 0 Hello^there");
    EXPECT_FALSE(Land().minilandOwner);
    EXPECT_EQ(Land().minilandName, "Rin");
    EXPECT_EQ(Land().minilandIntro, "Hello there");
}

TEST_F(MinilandTest, TheIntroductionIsSentWithCaretsForSpaces) {
    for (const auto& [typed, sent] : std::vector<std::pair<std::string, std::string>>{
             {"  Come\nin, friend ", "mledit 1 Come^in,^friend"}, {"", "mledit 1 "}}) {
        Land().EditMinilandIntro();
        ASSERT_EQ(App().gameWindows->Panel(), GameMenuPanel::MinilandIntro);
        auto* field = App().gameWindows->Overlay()->Query<ui::TextField>();
        ASSERT_NE(field, nullptr);
        // No change event is raised, so the text sent must be read from the field when Save is
        // tapped.
        field->SetValueWithoutNotify(typed);
        headless.Tap(*Button("Save"));
        EXPECT_EQ(connection.SentStartingWith({"mledit 1"}).back(), sent);
        EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::Miniland) << "the window opens again";
    }
}

TEST_F(MinilandTest, ProductionRewardsReadThirtyThreeFieldsAndTheFiveTiers) {
    OpenBuilding();
    EXPECT_EQ(connection.SentStartingWith({"mg "}),
              (std::vector<std::string>{Text::Format("mg 5 5 {0}", Building), Text::Format("mg 7 5 {0}", Building)}));
    // Fourteen pairs after five leading fields make 5 + 28 = 33. A tier is stored at its vnum
    // minus 392: 392 gives 2 at index 0, and for 396 the 4 replaces the 1 at index 4. The pair for
    // 500 is an ordinary item, while -3, x and the zero pairs add nothing.
    std::string pairs = "392 2 393 0 500 2 396 1 396 4 -3 5 x 1";
    for (int i = 7; i < 14; ++i) pairs += " 0 0";
    Receive(Text::Format("mlo_pmg {0} 40 0 1 {1}", Building, pairs));
    EXPECT_EQ(Land().minilandBoxes, (std::array<std::int32_t, 5>{2, 0, 0, 0, 4})) << "a later pair of a tier wins";
    ASSERT_EQ(Land().minilandReceived.size(), 1u);
    EXPECT_EQ(Land().minilandReceived[0].Vnum, 500);
    EXPECT_TRUE(Land().minilandBuildingFull);
    // From here on the full flag is sent as 0, so a flag that stays true shows the packet was
    // dropped.
    Receive(Text::Format("mlo_pmg {0} 40 0 0 {1} 0", Building, pairs));
    EXPECT_TRUE(Land().minilandBuildingFull) << "34 fields are dropped";
    Receive(Text::Format("mlo_pmg {0} 40 0 0 392 2", Building));
    EXPECT_TRUE(Land().minilandBuildingFull) << "so are 7";
    Receive(Text::Format("mlo_pmg 9999 40 0 0 {0}", pairs));
    EXPECT_TRUE(Land().minilandBuildingFull) << "another building";
    headless.Tap(*Button("Claim"));
    EXPECT_EQ(connection.SentStartingWith({"mg 8"}), std::vector<std::string>{Text::Format("mg 8 5 {0} 0", Building)});
}

struct RepairCase {
    std::int32_t gold;
    std::int32_t durability;
    std::int32_t maximum;
    std::int64_t cost;
    bool enabled;
};

class MinilandRepair : public MinilandTest, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(MinilandRepair, CostsIn64BitsAndAtMostTheInt32Limit) {
    const RepairCase& c = GetParam();
    Land().minilandRepairGold = c.gold;
    OpenBuilding();
    Receive(Text::Format("mlo_mg {0} 40 0 0 {1} {2}", Building, c.durability, c.maximum));
    EXPECT_EQ(Land().MinilandRepairCost(), c.cost);
    ui::Button* repair = Button("Repair");
    ASSERT_NE(repair, nullptr);
    EXPECT_EQ(repair->EnabledSelf(), c.enabled);
    const auto fills = App().gameWindows->Overlay()->QueryAll({}, "miniland-durability-fill");
    ASSERT_EQ(fills.size(), 1u);
    headless.Step();
    const float share = fills[0]->LayoutRect().width / fills[0]->Parent()->ContentRect().width;
    // With 2000000000 of 2147483647 the share is about 0.93; scaling such a durability in 32 bits
    // would overflow.
    EXPECT_NEAR(share, static_cast<double>(c.durability) / c.maximum, 0.02) << "the fill does not wrap";
}

// The cost is (maximum - durability) * gold, for example (100 - 30) * 25 = 1750. The player holds
// 2500 gold, so a cost of 2500 can be paid and 2525 cannot, while a full building costs 0 and
// leaves nothing to repair. The highest price gives 2 * 2147483647 = 4294967294, which needs 64
// bits.
INSTANTIATE_TEST_SUITE_P(Costs, MinilandRepair,
                         ::testing::Values(RepairCase{25, 30, 100, 1750, true}, RepairCase{25, 100, 100, 0, false},
                                           RepairCase{25, 0, 100, 2500, true}, RepairCase{25, 100, 200, 2500, true},
                                           RepairCase{25, 99, 200, 2525, false},
                                           RepairCase{std::numeric_limits<std::int32_t>::max(), 1, 3, 4294967294,
                                                      false},
                                           RepairCase{1, 2000000000, 2147483647, 147483647, false}));

}  // namespace
}  // namespace quorvel
