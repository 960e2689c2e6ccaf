/*
 * Runs the kiln of a player's miniland through its packets: what it bakes over time, how it wears,
 * and how repairs, claims and coupons change it. The fixture enters the player into world,
 * inventory and furnishing, and the tests then talk to it through Send. Time moves only when a
 * test advances the manual clock, so box counts and durability are exact.
 */
#include "testserver/GameMinilandFurnishing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mapgen/MapGenerator.h"
#include "platform/core/Clock.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;
constexpr std::int32_t Player = 1001;
constexpr std::int32_t Slot = 4;

// A character in its miniland on a manual clock, its kiln's window open.
class GameMinilandFurnishingTest : public ::testing::Test {
protected:
    // The clock goes in first, so that entry already runs on manual time. The furnishing is
    // entered last because it works on the world and inventory that the lines above prepare.
    GameMinilandFurnishingTest() {
        world.SetClock(&clock);
        LobbyCharacterRecord character;
        character.name = "Aria";
        world.Enter(character, Player);
        world.ChangeMap(Player, mapgen::MinilandMapId, 14, 16);
        inventory.Enter(Player);
        entered = furnishing.Enter(world, inventory, Player);
    }
    ~GameMinilandFurnishingTest() override { world.SetClock(nullptr); }

    Packets Send(const std::string& packet) { return furnishing.Answer(world, inventory, Player, packet); }
    // at(0) throws on an empty answer, so a refused packet fails the test instead of reading past
    // the end.
    std::string Durability() { return Send(Text::Format("mg 5 {0} {1}", Slot, GameInventory::Kiln)).at(0); }
    std::string Boxes() { return Send(Text::Format("mg 7 {0} {1}", Slot, GameInventory::Kiln)).at(0); }
    // Builds the expected box line, which has room for 14 pairs. The caller must pass in used the
    // number of pairs it wrote: with 2, twelve empty pairs follow.
    static std::string Pmg(const std::string& pairs, std::size_t used, bool full) {
        std::string line = Text::Format("mlo_pmg 3003 3800 0 {0} {1}", full ? 1 : 0, pairs);
        for (std::size_t i = used; i < 14; ++i) line += " 0 0";
        return line;
    }

    // Declared before the world, so it is destroyed after the world that points to it.
    ManualClock clock{100};
    GameWorld world;
    GameInventory inventory;
    GameMinilandFurnishing furnishing;
    Packets entered;
};

TEST_F(GameMinilandFurnishingTest, TheKilnStandsFromTheFirstVisitAndBakesABoxEveryTwoMinutesUntilItIsFull) {
    EXPECT_NE(std::ranges::find(entered, "mlobjlst 4.1.18.17.2.2.100.0.0"), entered.end());
    EXPECT_NE(std::ranges::find(entered, "mlmodel 4 0 4 18 17 2 2 1000000 0 1 0 0"), entered.end());
    EXPECT_EQ(Send("useobj Aria 4"), (Packets{"mlo_info 1 3003 4 3800 0 0 0 0 0 0 0 0 0 0 0 0 0 0"}));
    EXPECT_EQ(Boxes(), Pmg("392 2 393 1", 2, false));
    clock.Advance(119);
    EXPECT_EQ(Boxes(), Pmg("392 2 393 1", 2, false));
    // 119 and 121 seconds make 240, two whole periods, so two boxes are added. Asking at 119 must
    // not have restarted the period.
    clock.Advance(121);
    EXPECT_EQ(Boxes(), Pmg("392 4 393 1", 2, false));
    EXPECT_EQ(Durability(), "mlo_mg 3003 3800 0 0 900 1000");
    // Ten boxes fill its storage: it stops baking and wearing.
    clock.Advance(100000);
    // Nine and one make the ten boxes. Five were baked since the last check and durability fell
    // from 900 to 800, so a box costs 20.
    EXPECT_EQ(Boxes(), Pmg("392 9 393 1", 2, true));
    EXPECT_EQ(Durability(), "mlo_mg 3003 3800 0 1 800 1000");
}

TEST_F(GameMinilandFurnishingTest, RepairsClaimsAndCouponsHoldOnlyWhenTheyShould) {
    const auto gold = [this] { return inventory.Of(Player)->gold; };
    EXPECT_TRUE(Send("mg 6 4 3003 1499").empty()) << "not the cost";
    EXPECT_TRUE(Send("mg 6 1 3003 1500").empty()) << "not a building's slot";
    EXPECT_TRUE(Send("mg 9 4 3003 1269").empty()) << "no coupon carried";
    EXPECT_TRUE(Send("mg 8 4 3003 2").empty()) << "no boxes of that tier";
    EXPECT_TRUE(Send("mg 8 4 3003 5").empty()) << "no such tier";
    EXPECT_EQ(gold(), 2500);

    EXPECT_EQ(Send("mg 6 4 3003 1500"), (Packets{"gold 1000", "mlo_mg 3003 3800 0 0 1000 1000"}));
    // The cost is now 0 and the packet offers exactly that, yet a kiln in full repair still
    // refuses.
    EXPECT_TRUE(Send("mg 6 4 3003 0").empty()) << "nothing left to repair";

    // One claim takes both 392 boxes, and the 393 pair moves up to the front.
    const Packets claimed = Send("mg 8 4 3003 0");
    ASSERT_EQ(claimed.size(), 2u);
    EXPECT_TRUE(claimed[0].starts_with("ivn 1 ")) << claimed[0];
    EXPECT_EQ(claimed[1], Pmg("393 1", 1, false));

    ASSERT_FALSE(inventory.Give(Player, GameMinilandFurnishing::RewardCoupon, 1).empty());
    const Packets rewarded = Send("mg 9 4 3003 1270");
    ASSERT_EQ(rewarded.size(), 2u);
    EXPECT_EQ(rewarded[1], Pmg("393 1 395 1", 2, false));
    EXPECT_TRUE(Send("mg 9 4 3003 1270").empty()) << "the coupon was used up";
}

}  // namespace
}  // namespace quorvel::testserver
