/*
 * Asks GameInspection for item and creature details, then spends a card's points and resets them.
 * Each test enters the player into the inventory first, because the questions refer to the
 * starting set and the reset takes a potion from that player's bag. The detail answers are judged
 * by the client's own reader, the point changes by PointsOf.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "combat/MobileInspectionData.h"
#include "testserver/GameInspection.h"
#include "testserver/GameInventory.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;
constexpr std::int32_t Player = 1001;

// Every answer of the stand-in is one the client's layouts accept for the question it answers.
TEST(GameInspection, EveryDetailAnswerFitsTheClientsLayout) {
    GameInventory inventory;
    inventory.Enter(Player);
    GameInspection inspection(inventory);
    struct Case {
        const char* question;
        std::int32_t vnum;
        bool creature;
        std::int32_t slot;
        std::int32_t morph = -1;  // the card's look: its catalog visual, counted from 0
    };
    // The first number of eqinfo says where to look: 0 takes a worn slot, 1 a slot of the
    // equipment bag and 2 an item number. So "eqinfo 0 12" and "eqinfo 2 61" both reach the card,
    // which is item 61 and worn in slot 12 from the start. Rows for things that are not worn
    // expect slot -1.
    const Case cases[] = {
        {"eqinfo 1 0", GameInventory::Sword, false, 0},
        {"eqinfo 1 1", GameInventory::Tunic, false, 1},
        {"eqinfo 1 2", GameInventory::Hat, false, 2},
        {"eqinfo 1 3", GameInventory::Ring, false, 7},
        {"eqinfo 2 44", 44, false, 10},
        {"eqinfo 2 45", 45, false, 11},
        {"eqinfo 2 71", 71, false, 13},
        {"eqinfo 2 1001", 1001, false, -1},
        {"eqinfo 0 12", GameInventory::Card, false, 12, 0},
        {"eqinfo 2 61", GameInventory::Card, false, 12, 0},
        {"bestiary_info 3", 3, true, -1},
        {"req_info 5 301", 301, true, -1},
    };
    for (const Case& c : cases) {
        const Packets answer = inspection.Answer(Player, c.question);
        ASSERT_EQ(answer.size(), 1u) << c.question;
        std::string stats;
        EXPECT_TRUE(MobileInspectionData::TryRead(GamePacket(answer[0]), c.vnum, c.creature, c.slot, c.morph, stats))
            << c.question << ": " << answer[0];
    }
    EXPECT_EQ(inspection.Answer(Player, "eqinfo 0 3"), Packets{}) << "nothing worn there";
    EXPECT_EQ(inspection.Answer(Player, "req_info 5 77"), Packets{}) << "no such creature";
}

TEST(GameInspection, PointsAreSpentWithinTheUnspentOnesAndEveryBranchsCap) {
    GameInventory inventory;
    inventory.Enter(Player);
    GameInspection inspection(inventory);
    const std::int32_t card = GameInspection::CardId(Player);
    // Gives just the number of packets. A refused spend is answered with one packet as well, so
    // PointsOf has to show whether points moved.
    const auto spend = [&](const std::string& counts) {
        return inspection.Answer(Player, "sl 10 " + std::to_string(card) + " " + counts).size();
    };
    EXPECT_EQ(spend("10 0 5 0"), 1u);
    // 10 + 5 points are spent, so 25 left means that the card began with 40.
    EXPECT_EQ(inspection.PointsOf(Player).unspent, 25);
    EXPECT_EQ(spend("26 0 0 0"), 1u) << "answered, but more than the unspent points";
    EXPECT_EQ(spend("0 -1 0 0"), 1u);
    // Read after both refused spends: neither the 26, one above the 25 left, nor the negative
    // count has changed a branch.
    EXPECT_EQ(inspection.PointsOf(Player).branches, (std::array<std::int32_t, 4>{10, 0, 5, 0}));
    EXPECT_EQ(inspection.Answer(Player, "sl 10 9 1 0 0 0"), Packets{}) << "another card";
}

TEST(GameInspection, TheResetAsksForTheStartingPotionAndReturnsEveryPoint) {
    GameInventory inventory;
    inventory.Enter(Player);
    GameInspection inspection(inventory);
    const std::string card = std::to_string(GameInspection::CardId(Player));
    ASSERT_EQ(inspection.Answer(Player, "sl 10 " + card + " 10 0 5 0").size(), 1u);
    // Names bag 1, slot 5 and item 1366, where the starting set keeps the potion. The same text is
    // expected inside the question and then sent as the answer to it.
    const std::string use = "#u_i^1^" + std::to_string(Player) + "^1^5^1366";
    EXPECT_EQ(inspection.Answer(Player, "sl 11 " + card), Packets{"qnai " + use + " ITEM_USE_CONFIRMATION 1366"});
    // Slot 4 holds a different item. The wrong answer does not spoil the question, as the right
    // one is still accepted next.
    EXPECT_EQ(inspection.Answer(Player, "#u_i^1^" + std::to_string(Player) + "^1^4^1366"), Packets{})
        << "no potion in that slot";
    const Packets used = inspection.Answer(Player, use);
    ASSERT_EQ(used.size(), 2u);
    // An item number of -1 marks the slot as emptied.
    EXPECT_EQ(used[0], "ivn 1 5.-1.0");
    EXPECT_EQ(inspection.PointsOf(Player).unspent, GameInspection::StartingPoints);
    EXPECT_EQ(inspection.PointsOf(Player).branches, (std::array<std::int32_t, 4>{}));
    EXPECT_EQ(inspection.Answer(Player, "sl 11 " + card), Packets{}) << "the only potion is used up";
    EXPECT_EQ(inspection.Answer(Player, use), Packets{});
}

}  // namespace
}  // namespace quorvel::testserver
