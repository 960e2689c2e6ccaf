#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The game server's copy of every character's bags, for the stand-in's channel endpoint. Safe to call from the
// server's connection threads.
namespace quorvel::testserver {

// A character's bags as the server keeps them. A character entering the world for the first time gets the
// starting set: equipment, potions, food, a box and the knapsack, materials and a quest letter, miniland
// objects (a bench and a production building), a specialist card and a costume (bags 0, 1, 2, 3, 6 and 7), and
// wears a specialist card.
//
// On world entry the server sends "invcap", "gold", one "inv" per bag, "item_locks" and the worn set "equip". It
// then answers:
//   "u_i 1 {player} {bag} {slot}"            -> one of a stack in bag 1 is used up ("ivn"); a box asks first
//                                               ("qnai ... ITEM_USE_CONFIRMATION"), the answer "#u_i^..." opens it;
//   "wear {slot} 0"                           -> the bag-0 item is worn, the one worn in its place comes back,
//                                               with the worn set as "equip";
//   "remove {slot} 0"                         -> the item worn in that equipment slot goes to the first free
//                                               slot of bag 0, with the worn set as "equip";
//   "mvi {bag} {slot} {quantity} {to}"       -> a move (0 = all), a split, a merge of the same item or a swap;
//   "put {bag} {slot} {count}", "b_i {bag} {slot}" -> dropped or deleted, unless locked;
//   "item_lock {bag} {slot} {vnum} 1 0" / "... 0 {id}" -> locked or unlocked, with the whole lock list;
// each with "ivn" change lists for the slots that changed; anything else, or a refused action, is not answered.
class GameInventory {
public:
    struct Item {
        std::int32_t vnum = 0;
        std::int32_t quantity = 1;  // 1 in single-item bags
        std::int32_t rarity = 0;
        std::int32_t upgrade = 0;
        bool operator==(const Item&) const = default;
    };
    using SlotKey = std::pair<std::int32_t, std::int32_t>;  // (bag, slot)
    struct Bags {
        std::map<SlotKey, Item> items;
        std::map<SlotKey, std::int32_t> locks;  // runtime ids
        std::map<std::int32_t, Item> worn;      // by equipment slot
        std::int32_t capacity = 48;
        std::int32_t knapsack = 5675;
        std::int64_t expiry = 0;
        std::int32_t gold = 2500;
        std::optional<SlotKey> asked;  // the box whose question waits for its answer
    };

    // The item numbers of the starting set, from the built-in item catalog (tools/catalogs), which also says
    // where each is worn.
    static constexpr std::int32_t Sword = 1, Tunic = 21, Hat = 31, Ring = 42, Vest = 22;
    static constexpr std::int32_t HealingPotion = 1001, ManaPotion = 1002, Bread = 1003, LuckyBox = 1010,
                                  Knapsack = 5675, ResetPotion = 1366;
    // Where the worn card is kept (equipment slot 12, counted from 1 here).
    static constexpr std::int32_t StartingCardPlace = 13;
    static constexpr std::int32_t Jelly = 2001, Tusk = 2002, Letter = 2101, Bench = 3001, Kiln = 3003, Card = 61,
                                  Robe = 71;

    // The packets of a character's bags, sent after its world entry (the starting set the first time).
    std::vector<std::string> Enter(std::int32_t playerId);
    // The answer to one packet of a character in the world; none for what the bags do not answer. `used`, when
    // given, receives the number of an item "u_i" used up.
    std::vector<std::string> Answer(std::int32_t playerId, const std::string& packet,
                                    std::optional<std::int32_t>* used = nullptr);
    // Puts items the character picked up into the bag the catalog keeps them in: onto the first stack of that
    // item with room, else into the first free slot. The "ivn" of the slot that changed; none when the bag is
    // full or the item is not in the catalog.
    std::vector<std::string> Give(std::int32_t playerId, std::int32_t vnum, std::int32_t amount);

    // The worn set: "equip" with "{slot}.{item}.{rarity}.{upgrade}" per worn item (slots from 0).
    std::string WornLine(std::int32_t playerId);
    // The worn armour takes that grade (a tunic is put on when none is worn); the new worn set ("equip").
    std::string GradeArmor(std::int32_t playerId, std::int32_t rarity, std::int32_t upgrade);
    // What others see of it: the visible items joined with "." (hat, armour, primary, secondary, mask, fairy, costume
    // suit, costume hat, weapon skin; -1 for none), then the grades of the primary weapon and the armour
    // (rarity + 10 × upgrade), as "eq" carries them.
    std::string VisibleGear(std::int32_t playerId);

    // One of the item in that slot is used up: its "ivn"; none when the slot does not hold that item.
    std::optional<std::string> UseOne(std::int32_t playerId, std::int32_t bag, std::int32_t slot, std::int32_t vnum);
    // Runs a change of the character's bags under the lock: `change` returns the slots it changed, or none to
    // refuse (and must then leave the bags as they were). The packets telling it ("ivn" per changed bag, then
    // "gold" when the gold moved), or none when refused. For the stand-in's shops and workshops.
    using Change = std::function<std::optional<std::vector<SlotKey>>(Bags&)>;
    std::optional<std::vector<std::string>> Transact(std::int32_t playerId, const Change& change);
    // The slot an item of that number goes to in its bag: a stack of it with room, else the first free slot below
    // the capacity; none when the bag is full.
    static std::optional<SlotKey> PlaceFor(const Bags& bags, std::int32_t bag, std::int32_t vnum,
                                           std::int32_t quantity);

    // What tests look at.
    std::optional<Bags> Of(std::int32_t playerId) const;
    // The starting set's slots and items, by bag and slot.
    static std::map<SlotKey, Item> StartingSet();

private:
    Bags& BagsOf(std::int32_t playerId);

    mutable std::mutex mutex_;
    std::map<std::int32_t, Bags> bags_;
    std::int32_t nextLock_ = 700;
};

}  // namespace quorvel::testserver
