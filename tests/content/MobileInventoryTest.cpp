// The inventory model as the server's packets shape it: slot tokens in single-item and stack bags, whole bags
// and change lists, capacity, gold and locks; the queries other features read; the packets item use sends; and
// which use questions the inventory claims.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "app/MobileLanguage.h"
#include "content/MobileInventory.h"
#include "platform/core/Preferences.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

using ItemSlot = MobileInventory::ItemSlot;

// A model of its own (the app's resources give the item names), recording what it sends.
class InventoryModelTest : public testing::Test {
protected:
    // The callbacks hold this fixture, so the model must not outlive it. The player is read at
    // each call, which lets a test change the number after the model has been built.
    MobileInventory Fresh() {
        return MobileInventory([this](const std::string& packet) { sent.push_back(packet); }, [this] { return player; },
                               [this](const ItemSlot& item) { shortcuts.push_back(item); });
    }
    static void Apply(MobileInventory& inventory, const std::string& line) { inventory.HandlePacket(GamePacket(line)); }
    // Returns a copy, or nothing when the slot has no entry. The copy keeps its old revision after
    // later packets, which is what the tests for stale items rely on.
    static std::optional<ItemSlot> At(const MobileInventory& inventory, std::int32_t bag, std::int32_t slot) {
        const auto found = inventory.items.find({bag, slot});
        return found == inventory.items.end() ? std::nullopt : std::optional(found->second);
    }

    HeadlessApp headless;
    // This is the 77 found in the use commands and questions below. A test sets it to 0 to leave
    // the world, or to 78 to become someone else.
    std::int32_t player = 77;
    std::vector<std::string> sent;
    std::vector<ItemSlot> shortcuts;
};

TEST_F(InventoryModelTest, SlotTokensFillSingleItemAndStackBags) {
    // Before each case: a stack of 3 in slot 5 of bag 1 and a sword in slot 3 of bag 0, both locked.
    const char* const start[] = {"inv 1 5.2070.3", "inv 0 3.4500.7.10", "item_locks 1.5.2070.9 0.3.4500.8"};
    // One slot to look at after the packet; a case may name several to show that neighbouring
    // slots were or were not touched.
    struct Expect {
        std::int32_t bag, slot;
        std::optional<std::array<std::int32_t, 4>> stored;  // vnum, quantity, rarity, upgrade; none: no slot
        bool fresh = true;                                  // stored anew (a new revision), not left as it was
    };
    struct Case {
        const char* packet;
        std::vector<Expect> expect;
        std::vector<std::pair<std::int32_t, std::int32_t>> locked;  // the locks afterwards
    };
    // The expected contents of the two starting slots. In stack bag 1 the third number of 5.2070.3
    // is a quantity; in bag 0, 3.4500.7.10 means one piece with rarity 7 and upgrade 10.
    const std::array<std::int32_t, 4> stack{2070, 3, 0, 0}, sword{4500, 1, 7, 10};
    // Locks are read back in key order, by bag and then by slot, so the expected lists must be
    // written in that order too.
    const std::vector<std::pair<std::int32_t, std::int32_t>> both{{0, 3}, {1, 5}};
    // An ivn packet changes just the slots it names, while inv replaces a whole bag, and neither
    // adds a lock. Slots run from 0 to 127, so 128 and -1 are skipped. Removing an item needs a
    // negative vnum; a quantity of 0 in a stack bag is ignored instead.
    const Case cases[] = {
        // A stack of none keeps the slot exactly as it was; a negative vnum takes slot and lock away.
        {"ivn 1 5.2070.0", {{1, 5, stack, false}}, both},
        {"ivn 1 5.2070.-4", {{1, 5, stack, false}}, both},
        {"ivn 1 5.-1.0", {{1, 5, std::nullopt}}, {{0, 3}}},
        {"ivn 0 3.-1.0", {{0, 3, std::nullopt}}, {{1, 5}}},
        // The same token means rarity and upgrade in a single-item bag, a quantity in a stack bag.
        {"ivn 0 3.4500.7.10", {{0, 3, sword}}, both},
        {"ivn 1 3.4500.7.10", {{1, 3, std::array{4500, 7, 0, 0}}}, both},
        {"ivn 13 2.900.5", {{13, 2, std::array{900, 1, 5, 0}}}, both},
        {"ivn 6 2.900.0", {{6, 2, std::array{900, 1, 0, 0}}}, both},
        {"ivn 0 4.12.3.x", {{0, 4, std::array{12, 1, 3, 0}}}, both},
        {"ivn 0 4.12.3.5.9", {{0, 4, std::array{12, 1, 3, 5}}}, both},
        {"ivn 3 4.3001.2.8", {{3, 4, std::array{3001, 2, 0, 0}}}, both},
        // Tokens that are not slots skip only themselves.
        {"ivn 2 0.2001.1 128.2002.1 -1.2002.1 1.x.1 2.2002 3.2002.y 4.2003.2",
         {{2, 0, std::array{2001, 1, 0, 0}},
          {2, 1, std::nullopt},
          {2, 2, std::nullopt},
          {2, 3, std::nullopt},
          {2, 4, std::array{2003, 2, 0, 0}}},
         both},
        // A whole bag replaces the bag's slots and keeps its locks; a bag that is not one drops the packet.
        {"inv 1 7.1001.4", {{1, 5, std::nullopt}, {1, 7, std::array{1001, 4, 0, 0}}}, both},
        {"inv 0", {{0, 3, std::nullopt}, {1, 5, stack, false}}, both},
        {"inv 0 ", {{0, 3, std::nullopt}}, both},
        {"inv 4 0.1.1", {{4, 0, std::nullopt}, {1, 5, stack, false}}, both},
        {"inv 9 0.1.1", {{9, 0, std::nullopt}}, both},
        {"inv 16 0.1.1", {{16, 0, std::nullopt}}, both},
        {"inv x 0.1.1", {{0, 0, std::nullopt}, {1, 5, stack, false}}, both},
        {"inv", {{1, 5, stack, false}}, both},
        {"ivn 5 0.1.1", {{5, 0, std::nullopt}}, both},
        // Storing the same content again is a change: the slot gets a new revision.
        {"ivn 1 5.2070.3", {{1, 5, stack, true}}, both},
    };
    for (const Case& c : cases) {
        // Each case gets its own model, so revisions and locks left by one packet cannot affect
        // the next.
        MobileInventory inventory = Fresh();
        for (const char* line : start) Apply(inventory, line);
        // Slot 5 of bag 1 is filled by the starting packets, so the optional has a value. The copy
        // is taken before the packet under test and serves as the old revision.
        const MobileInventory::ItemSlot before = *At(inventory, 1, 5);
        Apply(inventory, c.packet);
        for (const Expect& e : c.expect) {
            const auto stored = At(inventory, e.bag, e.slot);
            // A mismatch has to stop the test here, because the lines below read the stored slot.
            ASSERT_EQ(stored.has_value(), e.stored.has_value()) << c.packet << " @" << e.bag << "." << e.slot;
            if (!stored) continue;
            EXPECT_EQ((std::array{stored->Vnum, stored->Quantity, stored->Rarity, stored->Upgrade}), *e.stored)
                << c.packet << " @" << e.bag << "." << e.slot;
            EXPECT_EQ(stored->Bag, e.bag);
            EXPECT_EQ(stored->Slot, e.slot);
            // This is the one slot with a copy from before, so freshness is checked for it alone.
            // A new revision makes the old copy outdated even when vnum and quantity are the same
            // as before.
            if (e.bag == 1 && e.slot == 5) {
                EXPECT_EQ(stored->Revision != before.Revision, e.fresh) << c.packet;
                EXPECT_EQ(inventory.IsCurrent(before), !e.fresh) << c.packet;
            }
        }
        std::vector<std::pair<std::int32_t, std::int32_t>> locked;
        for (const auto& [key, lock] : inventory.locks) locked.push_back(key);
        EXPECT_EQ(locked, c.locked) << c.packet;
    }
}

TEST_F(InventoryModelTest, CapacityGoldAndLocksFollowTheirPackets) {
    struct Case {
        const char* packet;
        std::int32_t capacity, knapsack;
        // Expiry needs 64 bits: 4102444800000 from the cases does not fit in 32.
        std::int64_t expiry;
        std::int32_t gold;
        std::vector<std::pair<std::int32_t, std::int32_t>> locked;
    };
    // Before each case: capacity 60 with knapsack 5675 until 1900000000, gold 500, locks on 1.5 and 0.3.
    const char* const start[] = {"invcap 60 5675 1900000000", "gold 500", "item_locks 1.5.2070.9 0.3.4500.8"};
    const std::vector<std::pair<std::int32_t, std::int32_t>> both{{0, 3}, {1, 5}};
    // Capacity is held between 0 and 128, so 200 becomes 128 and -3 becomes 0. One unreadable
    // number in invcap drops the whole packet, while an extra field is tolerated. Gold is the
    // other way round: an unreadable amount such as "many" or 4294967296 sets 0, but a wrong
    // number of fields leaves the 500 alone.
    const Case cases[] = {
        {"invcap 200 0 0", 128, 0, 0, 500, both},
        {"invcap -3 7 0", 0, 7, 0, 500, both},
        {"invcap 48 5675 4102444800000", 48, 5675, 4102444800000, 500, both},
        {"invcap 48 5675 0 extra", 48, 5675, 0, 500, both},
        {"invcap 48 5675", 60, 5675, 1900000000, 500, both},
        {"invcap 48 x 0", 60, 5675, 1900000000, 500, both},
        {"invcap 48 5675 3000000000x", 60, 5675, 1900000000, 500, both},
        {"invcap 4294967296 5675 0", 60, 5675, 1900000000, 500, both},
        {"gold 1234567", 60, 5675, 1900000000, 1234567, both},
        {"gold many", 60, 5675, 1900000000, 0, both},
        {"gold 4294967296", 60, 5675, 1900000000, 0, both},
        {"gold 5 6", 60, 5675, 1900000000, 500, both},
        {"gold", 60, 5675, 1900000000, 500, both},
        {"item_locks", 60, 5675, 1900000000, 500, {}},
        // Whole tokens of four integers in an inventory bag; the slot is not range-tested.
        {"item_locks 2.300.7.7 4.0.1.1 1.x.1.1 1.2.3 1.2.3.4.5 7.1.71.3",
         60,
         5675,
         1900000000,
         500,
         {{2, 300}, {7, 1}}},
    };
    for (const Case& c : cases) {
        MobileInventory inventory = Fresh();
        for (const char* line : start) Apply(inventory, line);
        Apply(inventory, c.packet);
        EXPECT_EQ(inventory.capacity, c.capacity) << c.packet;
        EXPECT_EQ(inventory.knapsack, c.knapsack) << c.packet;
        EXPECT_EQ(inventory.expiry, c.expiry) << c.packet;
        EXPECT_EQ(inventory.Gold(), c.gold) << c.packet;
        std::vector<std::pair<std::int32_t, std::int32_t>> locked;
        for (const auto& [key, lock] : inventory.locks) locked.push_back(key);
        EXPECT_EQ(locked, c.locked) << c.packet;
    }
}

TEST_F(InventoryModelTest, QueriesReadTheStoreAndItsLocks) {
    MobileInventory inventory = Fresh();
    // Covers the kinds of bag the queries tell apart: 0 to 2 are carried, 3 belongs to the
    // miniland, and 6 appears in neither list. The token 1.1002.0 stores nothing, because a stack
    // of 0 leaves its slot empty.
    for (const char* line : {"inv 0 0.1.0 1.21.2.3", "inv 1 0.1001.5 1.1002.0 2.5675.1", "inv 2 4.2001.9",
                             "inv 3 0.3001.1", "inv 6 0.61.0", "item_locks 0.1.21.44 1.2.9999.5"}) {
        Apply(inventory, line);
    }
    const ItemSlot tunic = *At(inventory, 0, 1);
    // Starts at -1 so that both writes can be seen: the lock's runtime id when the item is locked,
    // and 0 when it is not.
    std::int32_t runtimeId = -1;
    EXPECT_TRUE(inventory.IsLocked(tunic, runtimeId));
    EXPECT_EQ(runtimeId, 44);
    EXPECT_FALSE(inventory.IsLocked(*At(inventory, 1, 2), runtimeId)) << "a lock for another item number";
    EXPECT_EQ(runtimeId, 0);
    EXPECT_FALSE(inventory.IsAvailableUnprotected(tunic));
    EXPECT_TRUE(inventory.IsAvailableUnprotected(*At(inventory, 1, 0)));

    // Reduces a result to its bag and slot pairs, so that the comparison covers the order as well
    // as the members.
    const auto keys = [](auto range) {
        std::vector<std::pair<std::int32_t, std::int32_t>> found;
        for (const ItemSlot& item : range) found.emplace_back(item.Bag, item.Slot);
        return found;
    };
    using Keys = std::vector<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(keys(inventory.CarriedItems()), (Keys{{0, 0}, {0, 1}, {1, 0}, {1, 2}, {2, 4}}));
    // The tunic in 0.1 is left out because of its lock. The knapsack in 1.2 stays, since the lock
    // on its slot names item 9999 instead of 5675.
    EXPECT_EQ(keys(inventory.UnprotectedCarriedItems()), (Keys{{0, 0}, {1, 0}, {1, 2}, {2, 4}}));
    EXPECT_EQ(keys(inventory.MinilandItems()), (Keys{{3, 0}}));

    struct Case {
        std::int32_t bag, slot, vnum;
        bool found;
    };
    // A vnum of 0 or below accepts whatever lies in the slot, and a positive one must match it. An
    // empty slot is not found even when the vnum is 0.
    for (const Case& c : {Case{1, 0, 1001, true}, Case{1, 0, 0, true}, Case{1, 0, -5, true}, Case{1, 0, 1002, false},
                          Case{1, 1, 0, false}, Case{1, 9, 0, false}}) {
        ItemSlot item;
        EXPECT_EQ(inventory.TryGetShortcutItem(c.bag, c.slot, c.vnum, item), c.found) << c.slot << " " << c.vnum;
        if (c.found) {
            EXPECT_EQ(item.Vnum, 1001);
        }
    }

    // A reset returns to a capacity of 40 as well as emptying the store, and revisions count from
    // 0 again.
    inventory.Reset();
    EXPECT_EQ(inventory.capacity, 40);
    EXPECT_EQ(inventory.Gold(), 0);
    EXPECT_TRUE(inventory.items.empty());
    EXPECT_TRUE(inventory.locks.empty());
    EXPECT_EQ(inventory.revision, 0);
}

TEST_F(InventoryModelTest, UsingAnItemSendsWearOrUseOnlyForACurrentCopyWithAPlayer) {
    MobileInventory inventory = Fresh();
    Apply(inventory, "inv 0 3.1.0");
    Apply(inventory, "inv 2 4.2001.9");
    const ItemSlot sword = *At(inventory, 0, 3);
    const ItemSlot jelly = *At(inventory, 2, 4);

    // The bag decides the packet: equipment from bag 0 sends wear with slot and then bag, while
    // other items send u_i with the player, then bag and slot.
    inventory.UseItem(sword);
    inventory.UseItem(jelly);
    EXPECT_EQ(sent, (std::vector<std::string>{"wear 3 0", "u_i 1 77 2 4"}));
    EXPECT_EQ(inventory.pendingUse->Slot, 4);

    sent.clear();
    // Of these four calls just the first may send. A vnum of 0 matches any item in
    // TryGetShortcutItem, but using a shortcut requires a positive one.
    inventory.UseShortcutItem(2, 4, 2001);
    inventory.UseShortcutItem(2, 4, 0);     // the quicklist always names its item
    inventory.UseShortcutItem(2, 4, 2002);  // another item stands there now
    inventory.UseShortcutItem(2, 5, 2001);
    EXPECT_EQ(sent, (std::vector<std::string>{"u_i 1 77 2 4"}));

    sent.clear();
    Apply(inventory, "ivn 2 4.2001.8");  // a stale copy acts on nothing
    inventory.UseItem(jelly);
    player = 0;  // not in the world
    // The item is looked up afresh and is current, so the missing player alone must stop the
    // packet.
    inventory.UseItem(*At(inventory, 2, 4));
    EXPECT_TRUE(sent.empty());
}

TEST_F(InventoryModelTest, UseQuestionsAreClaimedByTheirShapeAndAnsweredOnlyForThePendingItem) {
    // Holds what the inventory passes to its callback: the text to show, the command to send back,
    // and a test of whether accepting is still possible.
    struct Question {
        std::string text, packet;
        std::function<bool()> canAccept;
    };
    struct Case {
        const char* name;
        std::string packet;
        // Claimed means that the inventory takes the packet as its own, even if it then shows
        // nothing because the question concerns another slot.
        bool claimed;
        std::optional<std::string> asked;  // the quicklist question's text, none when nothing is asked
    };
    // The command must have six parts: #u_i, 1, the player, the bag, the slot and a number. For
    // qna the text is shown as sent. For qnai it is a template key with arguments; an unknown key
    // or a missing argument falls back to a general question naming the item. Slot 32768 is
    // refused.
    const Case cases[] = {
        {"qna", "qna #u_i^1^77^1^5^0 Drink the potion now?", true, "Drink the potion now?"},
        {"qnai template", "qnai #u_i^1^77^1^5^1 ITEM_USE_CONFIRMATION", true, "Use this item?"},
        {"qnai arguments", "qnai #u_i^1^77^1^5^1 EXCHANGE%5FREQUEST Ann%20Lee", true,
         "Ann Lee wants to trade with you."},
        {"qnai unknown key", "qnai #u_i^1^77^1^5^1 NO_SUCH_KEY", true, "Use Small Healing Potion?"},
        {"qnai missing argument", "qnai #u_i^1^77^1^5^1 EXCHANGE_REQUEST", true, "Use Small Healing Potion?"},
        {"another player", "qna #u_i^1^78^1^5^0 Use?", false, std::nullopt},
        {"bag 3", "qna #u_i^1^77^3^5^0 Use?", false, std::nullopt},
        {"slot 32768", "qna #u_i^1^77^1^32768^0 Use?", false, std::nullopt},
        {"five parts", "qna #u_i^1^77^1^5 Use?", false, std::nullopt},
        {"seven parts", "qna #u_i^1^77^1^5^0^0 Use?", false, std::nullopt},
        {"other command", "qna #u_x^1^77^1^5^0 Use?", false, std::nullopt},
        {"other mode", "qna #u_i^2^77^1^5^0 Use?", false, std::nullopt},
        {"bad last part", "qna #u_i^1^77^1^5^x Use?", false, std::nullopt},
        {"no text", "qna #u_i^1^77^1^5^0", false, std::nullopt},
        {"other slot", "qna #u_i^1^77^1^6^0 Use?", true, std::nullopt},
        {"other bag", "qna #u_i^1^77^2^5^0 Use?", true, std::nullopt},
    };
    for (const Case& c : cases) {
        MobileInventory inventory = Fresh();
        Apply(inventory, "inv 1 5.1001.4");
        // Using the item leaves slot 5 of bag 1 pending. The questions about slot 6 or bag 2 fit
        // the shape but not this item, so they are claimed and not asked.
        inventory.UseItem(*At(inventory, 1, 5));
        std::vector<Question> asked;
        const auto ask = [&](std::string text, std::string packet, std::function<bool()> canAccept) {
            asked.push_back({std::move(text), std::move(packet), std::move(canAccept)});
        };
        EXPECT_EQ(inventory.ReadUseQuestion(GamePacket(c.packet), ask), c.claimed) << c.name;
        ASSERT_EQ(asked.size(), c.asked ? 1u : 0u) << c.name;
        if (!c.asked) continue;
        EXPECT_EQ(asked[0].text, *c.asked) << c.name;
        EXPECT_EQ(asked[0].packet, GamePacket(c.packet)[1]) << c.name << ": the command goes back as it came";
        // Asking uses up the pending item, so one use can lead to one question at most.
        EXPECT_FALSE(inventory.pendingUse) << c.name;
        EXPECT_TRUE(asked[0].canAccept()) << c.name;
    }
}

TEST_F(InventoryModelTest, AnAnsweredQuestionCanBeAcceptedOnlyWhileItsPlayerAndItemStay) {
    std::vector<std::function<bool()>> asked;
    const auto ask = [&](std::string, std::string, std::function<bool()> canAccept) { asked.push_back(canAccept); };
    const GamePacket question("qna #u_i^1^77^1^5^0 Use?");

    MobileInventory inventory = Fresh();
    EXPECT_TRUE(inventory.ReadUseQuestion(question, ask)) << "no use pending: claimed, shown nowhere";
    Apply(inventory, "inv 1 5.1001.4");
    inventory.UseItem(*At(inventory, 1, 5));
    // The quantity goes from 4 to 3 after the use was sent, so the slot has a new revision and the
    // pending copy no longer matches it.
    Apply(inventory, "ivn 1 5.1001.3");
    EXPECT_TRUE(inventory.ReadUseQuestion(question, ask)) << "the pending item changed: claimed, shown nowhere";
    EXPECT_TRUE(asked.empty());

    // Uses the item as it is now. The first question takes this pending use and is asked; the
    // second finds none and is claimed silently.
    inventory.UseItem(*At(inventory, 1, 5));
    EXPECT_TRUE(inventory.ReadUseQuestion(question, ask));
    EXPECT_TRUE(inventory.ReadUseQuestion(question, ask)) << "answered once";
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0]());
    // The test for accepting runs at the moment of the answer: it reads the present player, not
    // the one who was asked.
    player = 78;
    EXPECT_FALSE(asked[0]());
    // The player is put back first, so that the refusal below can come from the changed item
    // alone.
    player = 77;
    Apply(inventory, "ivn 1 5.1001.2");
    EXPECT_FALSE(asked[0]());
}

TEST_F(InventoryModelTest, FrenchQuestionsTakeTheFrenchTemplate) {
    // The language is chosen before the question arrives. The same key gives "Use this item?" in
    // the English case above.
    MobileLanguage::Select("fr");
    MobileInventory inventory = Fresh();
    Apply(inventory, "inv 1 5.1001.4");
    inventory.UseItem(*At(inventory, 1, 5));
    std::string text;
    inventory.ReadUseQuestion(GamePacket("qnai #u_i^1^77^1^5^1 ITEM_USE_CONFIRMATION"),
                              [&](std::string asked, std::string, std::function<bool()>) { text = asked; });
    EXPECT_EQ(text, "Utiliser cet objet ?");
}

}  // namespace
}  // namespace quorvel
