/*
 * Drives a farm with text commands while the test passes in the time, so breeding and upkeep need
 * no waiting. The fixture enters the player into the inventory and the family's head into the farm
 * at time 0. Tests then send commands through Answer and read the resulting state back through
 * Farm.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Text.h"
#include "testserver/GameFarm.h"
#include "testserver/GameInventory.h"

namespace quorvel::testserver {
namespace {

constexpr std::int32_t Player = 1001, Family = 3;
// Head and Member are the same player in the same family and differ in the flag alone, so a
// refusal of Member where Head would pass comes from that flag.
const GameFarm::Member Head{Player, Family, true};
const GameFarm::Member Member{Player, Family, false};

class GameFarmTest : public ::testing::Test {
protected:
    GameFarmTest() {
        inventory.Enter(Player);
        farm.Enter(Head, 0);
    }
    // value() throws when the farm does not take the packet, so tests of such packets call
    // farm.Answer directly.
    std::vector<std::string> Answer(const std::string& packet, double now = 0, const GameFarm::Member& who = Head) {
        return farm.Answer(inventory, who, packet, now).value();
    }
    // Returns a copy, so a caller has to ask again after a command to see its effect. The family
    // must have entered first, as the result of Of is dereferenced unchecked.
    GameFarm::Farm Farm() const { return *farm.Of(Family); }
    static bool Has(const std::vector<std::string>& lines, std::string_view prefix) {
        return std::ranges::any_of(lines, [&](const std::string& line) { return line.starts_with(prefix); });
    }

    GameInventory inventory;
    GameFarm farm;
};

TEST_F(GameFarmTest, EntryShowsTheBarnTheResidentsAndAClosedSnapshot) {
    // The fixture has already entered its own farm and dropped the lines, so a second farm is
    // needed to look at a first entry.
    GameFarm other;
    const std::vector<std::string> lines = other.Enter(Head, 0);
    EXPECT_EQ(lines.front().substr(0, 7), "mlinfo ");
    EXPECT_TRUE(Has(lines, Text::Format("mlobjlst {0}.1.12.9.4.3", GameFarm::BarnSlot)));
    EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) { return l.starts_with("in 2 "); }), 3);
    EXPECT_TRUE(Has(lines, Text::Format("farm_begin {0} {1} false true 3 10 3600", Family, GameFarm::BarnSlot)));
    EXPECT_EQ(lines.back(), "farm_end 0 24");
    EXPECT_TRUE(Has(Answer(Text::Format("useobj {0}", GameFarm::BarnSlot)), "farm_begin 3 40 true true"));
    // An empty result means that the packet is not the farm's, which differs from a refusal: that
    // is answered with farm_ready.
    EXPECT_FALSE(farm.Answer(inventory, Head, "useobj 7", 0)) << "not the barn";
    EXPECT_FALSE(farm.Answer(inventory, Head, "walk 3 4 0 10", 0));
}

TEST_F(GameFarmTest, APairBreedsABabyOnceItsTimeIsUp) {
    const std::string ram = Farm().residents[0].id, ewe = Farm().residents[1].id;
    const auto lines = Answer("farm breed " + ram + " " + ewe, 10);
    EXPECT_TRUE(Has(lines, "farm_animal " + ram + " 920 0 1000 100 100 false - 0 0 600 " + ewe));
    // Breeding began at 10, so one second before 10 + BreedingSeconds nothing is born, and at
    // exactly that time the baby is there.
    EXPECT_FALSE(Has(Answer("farm refresh", 10 + GameFarm::BreedingSeconds - 1), "in 2 "));
    const auto born = Answer("farm refresh", 10 + GameFarm::BreedingSeconds);
    EXPECT_TRUE(Has(born, "in 2 920 ")) << "the baby stands in the yard";
    ASSERT_EQ(Farm().residents.size(), 4u);
    EXPECT_TRUE(Farm().residents[3].baby);
    EXPECT_EQ(Farm().residents[0].partner, "-");
    EXPECT_EQ(Farm().residents[1].loyalty, 800) << "a parent needs time before the next";
}

TEST_F(GameFarmTest, EachUpkeepFeedsTheResidentsFromTheStore) {
    Answer("farm refresh", GameFarm::UpkeepSeconds);
    // Each of the three residents eats one unit per upkeep, which leaves 9 of 12.
    EXPECT_EQ(Farm().food.at(0).quantity, 12 - 3);
    EXPECT_EQ(Farm().residents[2].loyalty, 690);
    EXPECT_EQ(Farm().structures.at(GameFarm::FenceSlot).durability, 6200 - 300);
    // One call catches up on upkeeps two to five. The food goes from 9 to 6, 3 and 0, so three of
    // them feed the hen and add 50 each, and the fifth finds the store empty and takes 50: 690 +
    // 150 - 50 = 790.
    Answer("farm refresh", 5 * GameFarm::UpkeepSeconds);
    EXPECT_TRUE(Farm().food.empty());
    EXPECT_EQ(Farm().residents[2].loyalty, 690 + 3 * 50 - 50) << "hungry in the fifth";
}

TEST_F(GameFarmTest, RefusedCommandsOnlyEndTheWait) {
    // The starting set fills slots 0 to 2 of bag 2, so these three gifts land in slots 3, 4 and 5,
    // the slots the packets below name.
    inventory.Give(Player, 2077, 98);
    inventory.Give(Player, 2088, 1);
    inventory.Give(Player, 2078, 5);
    const std::string ram = Farm().residents[0].id, hen = Farm().residents[2].id;
    const std::int32_t entity = Farm().residents[0].entity;
    struct Case {
        const char* name;
        std::string packet;
        GameFarm::Member who;
    };
    // The cases run one after another on the same farm, and the counts after the loop show that
    // none of them changed the residents or the food. The cell holds 12, so depositing 88 would
    // make 100 and withdrawing 13 asks for one too many.
    for (const Case& refused : std::vector<Case>{
             {"a member breeds", "farm breed " + ram + " " + Farm().residents[1].id, Member},
             {"the hen is not ready", "farm breed " + ram + " " + hen, Head},
             {"a stale durability", "farm repair 41 6000", Head},
             {"a whole barn", "farm repair 40 10000", Head},
             {"not food", "deposit 1 0 1 0", Head},
             {"past 99 in the cell", "deposit 2 3 88 0", Head},
             {"another food in the cell", "deposit 2 5 1 0", Head},
             {"a cell past the store", "deposit 2 3 1 10", Head},
             {"a member withdraws", "withdraw 0 1", Member},
             {"more than the cell", "withdraw 0 13", Head},
             {"onto itself", "repos 0 1 0", Head},
             {"no ribbon there", Text::Format("u_i 2 {0} 1 0", entity), Head},
             {"a member releases", Text::Format("u_i 2 {0} 2 4", entity), Member},
         }) {
        EXPECT_EQ(Answer(refused.packet, 0, refused.who), std::vector<std::string>{"farm_ready"}) << refused.name;
    }
    EXPECT_EQ(Farm().residents.size(), 3u);
    EXPECT_EQ(Farm().food.at(0).quantity, 12);
    // The accepted counterpart of the refused 88: 12 + 87 is exactly 99, and 98 - 87 leaves 11 in
    // the bag.
    EXPECT_TRUE(Has(Answer("deposit 2 3 87 0", 0, Member), "ivn 2 3.2077.11")) << "a member may feed";
    EXPECT_EQ(Farm().food.at(0).quantity, 99);
}

}  // namespace
}  // namespace quorvel::testserver
