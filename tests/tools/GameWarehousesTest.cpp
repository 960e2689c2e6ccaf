/*
 * Checks the account and family warehouses together with the inventory that items move to and
 * from. A player has to open a warehouse before deposit, withdraw or repos is answered, and the
 * one opened decides where the items go. Family deposits and withdrawals are also recorded with
 * the time handed to Answer, and fwhist reads that record back in pages.
 */
#include "testserver/GameWarehouses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;
using Actor = GameWarehouses::Actor;

// 2024-05-01 18:30:00 UTC.
constexpr std::int64_t May1 = 1714588200;

class GameWarehousesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The players need their inventories before any packet is sent: the deposits below draw on
        // what Aria holds on entering, item 1001 in bag 1 and 2001 in bag 2.
        for (const Actor& actor : {aria, bram, cato}) inventory.Enter(actor.player);
    }
    Packets Send(const Actor& actor, const std::string& packet, std::int64_t now = May1) {
        return warehouses.Answer(inventory, actor, packet, now);
    }

    GameInventory inventory;
    GameWarehouses warehouses;
    // Aria and Bram are characters of one game account, Cato of another; Aria and Cato are in family 7.
    const Actor aria{1001, 1, 7, "Aria"};
    const Actor bram{1002, 1, std::nullopt, "Bram"};
    const Actor cato{1003, 2, 7, "Cato Ys"};
};

TEST_F(GameWarehousesTest, TheCharactersOfAnAccountShareItsWarehouse) {
    EXPECT_TRUE(Send(aria, "deposit 1 0 3 4").empty()) << "no warehouse opened";
    EXPECT_EQ(warehouses.Open(aria.player, aria.account), "stash_all 24");
    // Takes 3 from bag 1, slot 0 and puts them in warehouse place 4. The stash line for that place
    // is the last packet of the answer, hence back().
    const Packets deposit = Send(aria, "deposit 1 0 3 4");
    ASSERT_FALSE(deposit.empty());
    EXPECT_EQ(deposit.back(), "stash 4.1001.1.3.0");
    EXPECT_EQ(warehouses.Open(bram.player, bram.account), "stash_all 24 4.1001.1.3.0");
    EXPECT_EQ(warehouses.Open(cato.player, cato.account), "stash_all 24") << "another account's";
    EXPECT_EQ(Send(bram, "withdraw 4 1").back(), "stash 4.1001.1.2.0");
    EXPECT_EQ(warehouses.Of(aria.account).at(4).item.quantity, 2);
    // Cato's warehouse was opened too, but with nothing stored in it, it is not counted.
    EXPECT_EQ(warehouses.Accounts().size(), 1u);
}

TEST_F(GameWarehousesTest, AFamilyWarehouseRecordsItsMovementsNewestFirst) {
    EXPECT_EQ(warehouses.OpenFamily(aria.player, *aria.family), "stash_all 48");
    warehouses.OpenFamily(cato.player, *cato.family);
    ASSERT_FALSE(Send(aria, "deposit 2 0 5 0").empty());
    ASSERT_FALSE(Send(cato, "withdraw 0 2", May1 + 60).empty());
    ASSERT_FALSE(Send(cato, "repos 0 1 1").empty()) << "a move is no movement";
    // Of the 5 deposited, Cato withdrew 2 and moved 1 to another place, which leaves 2 here.
    EXPECT_EQ(warehouses.OfFamily(7).at(0).item.quantity, 2);
    EXPECT_TRUE(warehouses.Of(aria.account).empty()) << "the account's warehouse is another";
    // Entries are separated by spaces, so the space in Cato's name is sent as %20. The repos does
    // not appear.
    EXPECT_EQ(Send(aria, "fwhist 9301 0"),
              (Packets{"fwhist 9301 0 0 2024-05-01T18:31:00Z|Cato%20Ys|withdraw|2001|2|0|0 "
                       "2024-05-01T18:30:00Z|Aria|deposit|2001|5|0|0"}));
    EXPECT_EQ(Send(bram, "fwhist 9301 0"), (Packets{"fwhist_error"})) << "not in a family";
    EXPECT_EQ(Send(aria, "fwhist 12 0"), (Packets{"fwhist_error"})) << "another keeper";
}

TEST_F(GameWarehousesTest, TheHistoryComesInPagesOfTwelveWithTheCursorOfTheNextOlderPage) {
    warehouses.OpenFamily(aria.player, *aria.family);
    // Thirteen deposits one second apart are one more than a page holds: the newest page runs from
    // second 12 back to second 1, and second 0 is left for the older page.
    for (int i = 0; i < 13; ++i) ASSERT_FALSE(Send(aria, "deposit 2 0 1 3", May1 + i).empty()) << i;
    const std::vector<std::string> newest = Text::SplitFields(warehouses.HistoryPageOf(7, 0));
    // Four fields come before the entries: the packet name, the keeper, the cursor asked for and
    // the cursor of the next older page.
    ASSERT_EQ(newest.size(), 4u + GameWarehouses::HistoryPage);
    EXPECT_TRUE(newest[4].starts_with("2024-05-01T18:30:12Z|")) << newest[4];
    EXPECT_NE(newest[3], "0");
    const std::vector<std::string> older =
        Text::SplitFields(warehouses.HistoryPageOf(7, *Text::TryParseULong(newest[3])));
    ASSERT_EQ(older.size(), 5u);
    EXPECT_EQ(older[2], newest[3]) << "the cursor asked for";
    EXPECT_EQ(older[3], "0") << "no older page";
    EXPECT_TRUE(older[4].starts_with("2024-05-01T18:30:00Z|")) << older[4];
    EXPECT_EQ(warehouses.HistoryPageOf(8, 0), "fwhist 9301 0 0") << "a family with no movements";
}

}  // namespace
}  // namespace quorvel::testserver
