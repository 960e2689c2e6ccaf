/*
 * Sends single action packets to GameInventory and compares the whole answer, starting from the
 * set that a new player is given. An accepted action is answered with ivn for the changed slots,
 * and with the full equip or item_locks list when those change; an action that is not accepted
 * gets an empty answer. Using a box takes two steps, a question and its confirmation.
 */
#include "testserver/GameInventory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogs/CatalogData.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;
constexpr std::int32_t Player = 1001;

TEST(GameInventory, AFirstEntryBringsTheStartingSetOfEveryBagKind) {
    GameInventory inventory;
    EXPECT_EQ(inventory.Enter(Player), (Packets{
                                           "invcap 48 5675 0",
                                           "gold 2500",
                                           "inv 0 0.1.0.0 1.21.3.5 2.31.0.0 3.42.0.0 4.22.1.2",
                                           "inv 1 0.1001.12 1.1002.5 2.1003.20 3.1010.1 4.5675.1 5.1366.1",
                                           "inv 2 0.2001.40 1.2002.7 2.2101.1",
                                           "inv 3 0.3001.1 4.3003.1",
                                           "inv 6 0.61.0.0",
                                           "inv 7 0.71.0.0",
                                           "item_locks 0.1.21.700",
                                           "equip 12.61.0.0",
                                       }));
    EXPECT_EQ(inventory.Enter(Player), inventory.Enter(Player)) << "kept between entries";
}

TEST(GameInventory, TheStartingSetLiesWhereTheCatalogKeepsItsItems) {
    for (const auto& [key, item] : GameInventory::StartingSet()) {
        const auto items = catalogs::Items();
        const auto found =
            std::find_if(items.begin(), items.end(), [&](const auto& known) { return known.vnum == item.vnum; });
        // Stops the test before found is dereferenced for an item that the catalog lacks.
        ASSERT_NE(found, items.end()) << item.vnum;
        // The starting set is keyed by bag and slot, so key.first is the bag.
        EXPECT_EQ(found->bag, key.first) << item.vnum;
    }
}

TEST(GameInventory, ItemActionsAreAnsweredWithTheChangesAServerSends) {
    struct Case {
        const char* name;
        Packets before;  // earlier actions, answers not looked at
        std::string action;
        Packets answer;
    };
    // An amount of 0 in mvi moves the whole stack, while 5 splits the 12 potions into 7 and 5. The
    // capacity of 48 makes 47 the last slot, so 48 is refused. The opened box adds two potions, 12
    // to 14. Wearing slot 1 while item 22 is worn puts 22 back into slot 1. Item 21 is locked from
    // the start, which stops dropping and deleting it but not moving it, and its lock is then
    // found under the new slot. A new lock takes the next number, 701.
    const Case cases[] = {
        {"use a potion", {}, "u_i 1 1001 1 0", {"ivn 1 0.1001.11"}},
        {"use the box", {}, "u_i 1 1001 1 3", {"qnai #u_i^1^1001^1^3^1 ITEM_USE_CONFIRMATION"}},
        {"open the box", {"u_i 1 1001 1 3"}, "#u_i^1^1001^1^3^1", {"ivn 1 3.-1.0 0.1001.14"}},
        {"open it twice", {"u_i 1 1001 1 3", "#u_i^1^1001^1^3^1"}, "#u_i^1^1001^1^3^1", {}},
        {"an answer never asked for", {}, "#u_i^1^1001^1^3^1", {}},
        {"use for another player", {}, "u_i 1 1002 1 0", {}},
        {"use a material", {}, "u_i 1 1001 2 0", {}},
        {"wear", {}, "wear 0 0", {"ivn 0 0.-1.0", "equip 0.1.0.0 12.61.0.0"}},
        {"wear in the place of another", {"wear 4 0"}, "wear 1 0", {"ivn 0 1.22.1.2", "equip 1.21.3.5 12.61.0.0"}},
        {"wear what is not worn", {}, "wear 5 0", {}},
        {"take off", {"wear 0 0"}, "remove 0 0", {"ivn 0 0.1.0.0", "equip 12.61.0.0"}},
        {"take off into the first free slot", {"wear 2 0"}, "remove 2 0", {"ivn 0 2.31.0.0", "equip 12.61.0.0"}},
        {"take off what is not worn", {}, "remove 1 0", {}},
        {"take off a partner's", {"wear 0 0"}, "remove 0 1", {}},
        {"move", {}, "mvi 1 0 0 9", {"ivn 1 0.-1.0 9.1001.12"}},
        {"split", {}, "mvi 1 0 5 9", {"ivn 1 0.1001.7 9.1001.5"}},
        {"merge", {"mvi 1 0 5 9"}, "mvi 1 9 0 0", {"ivn 1 9.-1.0 0.1001.12"}},
        {"swap", {}, "mvi 0 0 0 1", {"ivn 0 0.21.3.5 1.1.0.0"}},
        {"split onto another item", {}, "mvi 1 0 5 1", {}},
        {"split in the equipment bag", {}, "mvi 0 0 1 9", {}},
        {"move beyond the capacity", {}, "mvi 1 0 0 48", {}},
        {"drop some", {}, "put 1 2 5", {"ivn 1 2.1003.15"}},
        {"drop too many", {}, "put 1 2 21", {}},
        {"drop a locked item", {}, "put 0 1 1", {}},
        {"delete", {}, "b_i 2 1", {"ivn 2 1.-1.0"}},
        {"delete a locked item", {}, "b_i 0 1", {}},
        {"lock", {}, "item_lock 1 2 1003 1 0", {"item_locks 0.1.21.700 1.2.1003.701"}},
        {"lock another item number", {}, "item_lock 1 2 1001 1 0", {}},
        {"unlock", {}, "item_lock 0 1 21 0 700", {"item_locks"}},
        {"unlock another lock", {}, "item_lock 0 1 21 0 9", {}},
        {"a locked item moves with its lock", {"mvi 0 1 0 7"}, "item_lock 0 7 21 0 700", {"item_locks"}},
        {"something else", {}, "walk 10 12 0 5", {}},
    };
    for (const Case& c : cases) {
        // A new inventory for each case keeps the rows independent, so an expected amount or lock
        // number follows from the starting set and that row's earlier actions alone.
        GameInventory inventory;
        inventory.Enter(Player);
        // The answers are not checked here, so an earlier action that fails shows up as a wrong
        // answer to the action under test.
        for (const std::string& earlier : c.before) inventory.Answer(Player, earlier);
        EXPECT_EQ(inventory.Answer(Player, c.action), c.answer) << c.name;
    }
}

TEST(GameInventory, PickedUpItemsJoinTheirStackOrTheFirstFreeSlotOfTheirBag) {
    // Enter is not called in this test, yet the first gift joins the starting 40 jellies to make
    // 41: Give brings the starting set by itself.
    GameInventory inventory;
    struct Case {
        std::int32_t vnum, amount;
        Packets told;
    };
    // The rows share one inventory and must stay in order. Swords do not stack: the first takes
    // slot 5, the first one free after the starting set's 0 to 4, and the second takes slot 6. An
    // unknown item number or an amount of 0 changes nothing and is told with no packet.
    const Case cases[] = {
        {GameInventory::Jelly, 1, {"ivn 2 0.2001.41"}},
        {GameInventory::Tusk, 3, {"ivn 2 1.2002.10"}},
        {GameInventory::ManaPotion, 1, {"ivn 1 1.1002.6"}},
        {GameInventory::Sword, 1, {"ivn 0 5.1.0.0"}},
        {GameInventory::Sword, 1, {"ivn 0 6.1.0.0"}},
        {9999, 1, {}},
        {GameInventory::Jelly, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vnum);
        EXPECT_EQ(inventory.Give(Player, c.vnum, c.amount), c.told);
    }
    // Reads the stored stack as well as the packet: 7 tusks and 3 more.
    EXPECT_EQ(inventory.Of(Player)->items.at({2, 1}).quantity, 10);
}

}  // namespace
}  // namespace quorvel::testserver
