/*
 * Keeps each player's bags, worn equipment, item locks and gold, and answers the packets that use,
 * wear, move, drop or lock items. The public methods take the mutex and most reach the player's
 * state through BagsOf, which fills it with the starting set on first use. They change the maps
 * first and then build the reply lines from the result, so a line shows the slots as they are
 * afterwards. Every lock must belong to an item present at the same key, so code that removes or
 * moves an item has to treat its lock too.
 */
#include "testserver/GameInventory.h"

#include <algorithm>

#include "catalogs/CatalogData.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

constexpr std::int32_t MaxStack = 999;
constexpr std::int32_t MaxDrop = 99;
constexpr std::int32_t PotionsPerBox = 2;

struct Start {
    std::int32_t bag, slot;
    GameInventory::Item item;
};

// Each entry is bag, slot and item; an item lists number, quantity, rarity and upgrade, so the
// tunic is one piece of rarity 3 and upgrade 5.
constexpr Start StartingItems[] = {
    {0, 0, {GameInventory::Sword}},
    {0, 1, {GameInventory::Tunic, 1, 3, 5}},
    {0, 2, {GameInventory::Hat}},
    {0, 3, {GameInventory::Ring}},
    {0, 4, {GameInventory::Vest, 1, 1, 2}},
    {1, 0, {GameInventory::HealingPotion, 12}},
    {1, 1, {GameInventory::ManaPotion, 5}},
    {1, 2, {GameInventory::Bread, 20}},
    {1, 3, {GameInventory::LuckyBox, 1}},
    {1, 4, {GameInventory::Knapsack, 1}},
    {1, 5, {GameInventory::ResetPotion, 1}},
    {2, 0, {GameInventory::Jelly, 40}},
    {2, 1, {GameInventory::Tusk, 7}},
    {2, 2, {GameInventory::Letter, 1}},
    {3, 0, {GameInventory::Bench, 1}},
    {3, 4, {GameInventory::Kiln, 1}},
    {6, 0, {GameInventory::Card}},
    {7, 0, {GameInventory::Robe}},
};
// Enter sends one line for each of these bags, even an empty one. A starting item in a bag not
// listed here would exist but not be announced on entry.
constexpr std::int32_t StartingBags[] = {0, 1, 2, 3, 6, 7};

// Where the catalog says an item is worn (1-based), 0 for nothing worn.
std::int32_t EquipmentSlotOf(std::int32_t vnum) {
    for (const catalogs::ItemData& item : catalogs::Items()) {
        if (item.vnum == vnum) return item.equipmentSlot;
    }
    // An item missing from the catalog counts as not wearable too.
    return 0;
}

// Bags whose slots hold one piece each. It decides both the token format and whether items may
// stack or be split.
bool SingleItemBag(std::int32_t bag) {
    return bag == 0 || (bag >= 6 && bag <= 8) || (bag >= 13 && bag <= 15);
}

// A slot as an "inv"/"ivn" token: stacks by quantity, single items by rarity and upgrade, "-1" for none.
std::string Token(const GameInventory::Bags& bags, std::int32_t bag, std::int32_t slot) {
    const auto found = bags.items.find({bag, slot});
    // An empty slot has this same three-part form in both kinds of bag.
    if (found == bags.items.end()) return Text::Format("{0}.-1.0", slot);
    const GameInventory::Item& item = found->second;
    if (SingleItemBag(bag)) return Text::Format("{0}.{1}.{2}.{3}", slot, item.vnum, item.rarity, item.upgrade);
    return Text::Format("{0}.{1}.{2}", slot, item.vnum, item.quantity);
}

// Reads the bags as they are now, so call it after the change; a slot that was just emptied then
// comes out as -1.
std::string Changes(const GameInventory::Bags& bags, std::int32_t bag, std::initializer_list<std::int32_t> slots) {
    std::string line = Text::Format("ivn {0}", bag);
    for (const std::int32_t slot : slots) line += " " + Token(bags, bag, slot);
    return line;
}

std::string LockList(const GameInventory::Bags& bags) {
    std::string line = "item_locks";
    for (const auto& [key, id] : bags.locks) {
        // at() throws when a lock has no item at its key, so a lock left behind would break this
        // reply.
        line += Text::Format(" {0}.{1}.{2}.{3}", key.first, key.second, bags.items.at(key).vnum, id);
    }
    return line;
}

std::string Worn(const GameInventory::Bags& bags) {
    std::string line = "equip";
    for (const auto& [place, item] : bags.worn) {
        // Places are stored from 1 and sent from 0.
        line += Text::Format(" {0}.{1}.{2}.{3}", place - 1, item.vnum, item.rarity, item.upgrade);
    }
    return line;
}

// Takes `count` from a slot, emptying it when nothing is left.
void Take(GameInventory::Bags& bags, const GameInventory::SlotKey& key, std::int32_t count) {
    auto& item = bags.items.at(key);
    item.quantity -= count;
    if (item.quantity <= 0) {
        bags.items.erase(key);
        bags.locks.erase(key);
    }
}

}  // namespace

// The caller must hold the mutex. Only the first call for a player fills the bags; later ones, a
// second Enter included, find them as they were left.
GameInventory::Bags& GameInventory::BagsOf(std::int32_t playerId) {
    auto [at, added] = bags_.try_emplace(playerId);
    if (added) {
        at->second.items = StartingSet();
        // Locks the tunic, which the starting set puts in slot 1 of bag 0. Lock ids come from one
        // counter shared by all players.
        at->second.locks[{0, 1}] = nextLock_++;
        // A specialist card is worn from the start, so that its points can be spent.
        at->second.worn[StartingCardPlace] = Item{Card};
    }
    return at->second;
}

std::map<GameInventory::SlotKey, GameInventory::Item> GameInventory::StartingSet() {
    std::map<SlotKey, Item> items;
    for (const Start& start : StartingItems) items[{start.bag, start.slot}] = start.item;
    return items;
}

std::vector<std::string> GameInventory::Enter(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    const Bags& bags = BagsOf(playerId);
    std::vector<std::string> packets{
        Text::Format("invcap {0} {1} {2}", bags.capacity, bags.knapsack, bags.expiry),
        Text::Format("gold {0}", bags.gold),
    };
    for (const std::int32_t bag : StartingBags) {
        std::string line = Text::Format("inv {0}", bag);
        for (const auto& [key, item] : bags.items) {
            if (key.first == bag) line += " " + Token(bags, bag, key.second);
        }
        packets.push_back(std::move(line));
    }
    packets.push_back(LockList(bags));
    packets.push_back(Worn(bags));
    return packets;
}

// Runs a caller's change under the lock and reports the slots it returns, followed by the gold if
// that differs. Nothing is rolled back when the change returns nothing, so it has to finish its
// checks before it writes.
std::optional<std::vector<std::string>> GameInventory::Transact(std::int32_t playerId, const Change& change) {
    const std::lock_guard lock(mutex_);
    Bags& bags = BagsOf(playerId);
    const std::int32_t gold = bags.gold;
    auto changed = change(bags);
    if (!changed) return std::nullopt;
    // Grouping gives one line per bag: slots (1, 2), (0, 4), (1, 5) become a line for bag 0 and
    // one for bag 1 with slots 2 and 5.
    std::map<std::int32_t, std::vector<std::int32_t>> byBag;
    for (const auto& [bag, slot] : *changed) byBag[bag].push_back(slot);
    std::vector<std::string> packets;
    for (const auto& [bag, slots] : byBag) {
        std::string line = Text::Format("ivn {0}", bag);
        for (const std::int32_t slot : slots) line += " " + Token(bags, bag, slot);
        packets.push_back(std::move(line));
    }
    if (bags.gold != gold) packets.push_back(Text::Format("gold {0}", bags.gold));
    return packets;
}

// Only finds a slot and changes nothing. The whole quantity must fit one stack: 10 more fit on 989
// but not on 990, and then a later stack or the first free slot is taken.
std::optional<GameInventory::SlotKey> GameInventory::PlaceFor(const Bags& bags, std::int32_t bag, std::int32_t vnum,
                                                              std::int32_t quantity) {
    if (!SingleItemBag(bag)) {
        for (const auto& [key, item] : bags.items) {
            if (key.first == bag && item.vnum == vnum && item.quantity + quantity <= MaxStack) return key;
        }
    }
    for (std::int32_t slot = 0; slot < bags.capacity; ++slot) {
        if (!bags.items.contains({bag, slot})) return SlotKey{bag, slot};
    }
    return std::nullopt;
}

std::string GameInventory::WornLine(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    return Worn(BagsOf(playerId));
}

std::string GameInventory::GradeArmor(std::int32_t playerId, std::int32_t rarity, std::int32_t upgrade) {
    const std::lock_guard lock(mutex_);
    Bags& bags = BagsOf(playerId);
    // Puts a tunic on if that place is empty; otherwise the armour already worn stays and just
    // gets the new grade.
    Item& armor = bags.worn.try_emplace(EquipmentSlotOf(Tunic), Item{Tunic}).first->second;
    armor.rarity = rarity;
    armor.upgrade = upgrade;
    return Worn(bags);
}

std::string GameInventory::VisibleGear(std::int32_t playerId) {
    const std::lock_guard lock(mutex_);
    const Bags& bags = BagsOf(playerId);
    // Equipment slots (from 0) in the order the visible list has them.
    constexpr std::int32_t VisibleSlots[] = {2, 1, 0, 5, 9, 10, 13, 14, 15};
    std::string line;
    for (const std::int32_t slot : VisibleSlots) {
        const auto found = bags.worn.find(slot + 1);
        // The line is empty only before the first number, so the dots fall between entries; a slot
        // with nothing worn gives -1.
        line += Text::Format(line.empty() ? "{0}" : ".{0}", found == bags.worn.end() ? -1 : found->second.vnum);
    }
    auto grade = [&bags](std::int32_t slot) {
        const auto found = bags.worn.find(slot + 1);
        // Packs both values into one number: rarity 3 with upgrade 5 gives 53, and nothing worn
        // gives 0.
        return found == bags.worn.end() ? 0 : found->second.rarity + 10 * found->second.upgrade;
    };
    return Text::Format("{0} {1} {2}", line, grade(0), grade(1));
}

std::optional<std::string> GameInventory::UseOne(std::int32_t playerId, std::int32_t bag, std::int32_t slot,
                                                 std::int32_t vnum) {
    const std::lock_guard lock(mutex_);
    Bags& bags = BagsOf(playerId);
    const auto found = bags.items.find({bag, slot});
    // Comparing the item number keeps an outdated slot from using up whatever lies there now.
    if (found == bags.items.end() || found->second.vnum != vnum) return std::nullopt;
    Take(bags, {bag, slot}, 1);
    return Changes(bags, bag, {slot});
}

// Handles one packet under a single lock, so the checks and the change see the same bags. An empty
// list means the request was refused or not recognised. The optional output is written only when
// an item is used directly, not for a box that first asks.
std::vector<std::string> GameInventory::Answer(std::int32_t playerId, const std::string& packet,
                                               std::optional<std::int32_t>* used) {
    const std::lock_guard lock(mutex_);
    Bags& bags = BagsOf(playerId);
    const auto fields = Text::SplitFields(packet);
    const auto number = [&](std::size_t index) {
        return index < fields.size() ? Text::TryParseInt(fields[index]) : std::nullopt;
    };
    // Returns null when either number is missing, so after a successful find the bag and slot can
    // be dereferenced. The pointer leads into the map and dies when that item is erased.
    const auto find = [&](std::optional<std::int32_t> bag, std::optional<std::int32_t> slot) -> Item* {
        if (!bag || !slot) return nullptr;
        const auto found = bags.items.find({*bag, *slot});
        return found == bags.items.end() ? nullptr : &found->second;
    };
    const std::string& header = fields[0];

    if (header == "u_i" && fields.size() == 5 && fields[1] == "1" && number(2) == playerId) {
        const auto bag = number(3), slot = number(4);
        const Item* item = find(bag, slot);
        if (!item || *bag != 1) return {};
        if (item->vnum == LuckyBox) {
            // One question is remembered per player, so asking about another box replaces it.
            bags.asked = SlotKey{*bag, *slot};
            return {Text::Format("qnai #u_i^1^{0}^{1}^{2}^1 ITEM_USE_CONFIRMATION", playerId, *bag, *slot)};
        }
        // Read the number before Take, which may erase the item.
        if (used) *used = item->vnum;
        Take(bags, {*bag, *slot}, 1);
        return {Changes(bags, *bag, {*slot})};
    }
    if (header.starts_with("#u_i^")) {
        // The answer to a box's question: the box goes, its potions join the first healing stack with room, or
        // the first free slot.
        const auto parts = Text::Split(header, '^');
        if (fields.size() != 1 || parts.size() != 6 || parts[1] != "1" || Text::TryParseInt(parts[2]) != playerId ||
            parts[5] != "1") {
            return {};
        }
        const auto bag = Text::TryParseInt(parts[3]), slot = Text::TryParseInt(parts[4]);
        const Item* box = find(bag, slot);
        // The answer must name the box last asked about, and that slot must still hold a box.
        if (!box || *bag != 1 || box->vnum != LuckyBox || bags.asked != SlotKey{*bag, *slot}) return {};
        // The question is used up even if no room is found below, so the box has to be used anew.
        bags.asked.reset();
        // Worked out now because the box pointer may be dead after Take.
        const bool lastBox = box->quantity == 1;
        std::optional<std::int32_t> into;
        for (std::int32_t candidate = 0; candidate < bags.capacity && !into; ++candidate) {
            const Item* item = find(1, candidate);
            // Both potions must fit: a stack of 997 becomes 999, while 998 is passed over.
            if (item && item->vnum == HealingPotion && item->quantity + PotionsPerBox <= MaxStack) into = candidate;
        }
        for (std::int32_t candidate = 0; candidate < bags.capacity && !into; ++candidate) {
            // The last box's own slot counts as free, since Take empties it before the potions are
            // placed.
            if (!find(1, candidate) || (candidate == *slot && lastBox)) into = candidate;
        }
        if (!into) return {};
        Take(bags, {*bag, *slot}, 1);
        // A new stack starts at 0, so the addition below serves new and existing stacks alike.
        Item& potions = bags.items.try_emplace({1, *into}, Item{HealingPotion, 0}).first->second;
        potions.quantity += PotionsPerBox;
        return {Changes(bags, 1, {*slot, *into})};
    }
    if (header == "wear" && fields.size() == 3 && fields[2] == "0") {
        const auto slot = number(1);
        Item* item = find(0, slot);
        const std::int32_t place = item ? EquipmentSlotOf(item->vnum) : 0;
        if (place == 0) return {};
        // Copied because the slot is overwritten or erased before the piece is put on.
        const Item wearing = *item;
        const auto previous = bags.worn.find(place);
        if (previous != bags.worn.end()) {
            *item = previous->second;
            // The slot now holds the piece taken off, which must not inherit the lock of the one
            // put on.
            bags.locks.erase({0, *slot});
        } else {
            Take(bags, {0, *slot}, 1);
        }
        bags.worn[place] = wearing;
        return {Changes(bags, 0, {*slot}), Worn(bags)};
    }
    if (header == "remove" && fields.size() == 3 && fields[2] == "0") {
        // Taking off what the player wears there (0-based): it goes to the first free slot of the equipment bag.
        const auto slot = number(1);
        const auto worn = slot ? bags.worn.find(*slot + 1) : bags.worn.end();
        if (worn == bags.worn.end()) return {};
        for (std::int32_t free = 0; free < bags.capacity; ++free) {
            if (find(0, free)) continue;
            // Copy the piece into the bag before erasing it from the worn map, as the iterator is
            // dead afterwards.
            bags.items[{0, free}] = worn->second;
            bags.worn.erase(worn);
            return {Changes(bags, 0, {free}), Worn(bags)};
        }
        return {};
    }
    if (header == "mvi" && fields.size() == 5) {
        const auto bag = number(1), from = number(2), quantity = number(3), to = number(4);
        Item* item = find(bag, from);
        // Moves work within bags 0 to 2 only, onto another slot below the capacity.
        if (!item || *bag < 0 || *bag > 2 || !to || *to < 0 || *to >= bags.capacity || *to == *from || !quantity)
            return {};
        // Single items only move whole.
        const bool whole = *quantity == 0 || (!SingleItemBag(*bag) && *quantity == item->quantity);
        // What passes as a part is between 1 and one less than the stack, so a split always leaves
        // something behind.
        if (!whole && (SingleItemBag(*bag) || *quantity < 0 || *quantity > item->quantity)) return {};
        const std::int32_t moving = whole ? item->quantity : *quantity;
        Item* target = find(bag, to);
        if (!target) {
            // Adding to a std::map leaves existing entries in place, so the source pointer is
            // still good below. Splitting 5 off a stack of 20 leaves 15.
            bags.items[{*bag, *to}] = Item{item->vnum, moving, item->rarity, item->upgrade};
            if (whole) {
                // The lock follows an item that moves whole; after a split it stays with the
                // remainder.
                if (const auto locked = bags.locks.extract({*bag, *from})) bags.locks[{*bag, *to}] = locked.mapped();
                bags.items.erase({*bag, *from});
            } else {
                item->quantity -= moving;
            }
        } else if (!SingleItemBag(*bag) && target->vnum == item->vnum) {
            // A merge is all or nothing: 20 onto 990 is refused rather than filling up to 999.
            if (target->quantity + moving > MaxStack) return {};
            target->quantity += moving;
            // The target keeps its own lock, while an emptied source loses its lock here.
            Take(bags, {*bag, *from}, moving);
        } else {
            // Different items can only trade places whole.
            if (!whole) return {};
            std::swap(*item, *target);
            // Both locks are taken out before either is put back, so that one can't overwrite the
            // other.
            const auto fromLock = bags.locks.extract({*bag, *from}), toLock = bags.locks.extract({*bag, *to});
            if (fromLock) bags.locks[{*bag, *to}] = fromLock.mapped();
            if (toLock) bags.locks[{*bag, *from}] = toLock.mapped();
        }
        return {Changes(bags, *bag, {*from, *to})};
    }
    if ((header == "put" && fields.size() == 4) || (header == "b_i" && fields.size() == 3)) {
        const auto bag = number(1), slot = number(2);
        const Item* item = find(bag, slot);
        // A locked item can't leave the bag this way.
        if (!item || *bag < 0 || *bag > 2 || bags.locks.contains({*bag, *slot})) return {};
        // "put" names its count, at most 99 at a time; "b_i" takes the whole stack.
        const auto count = header == "put" ? number(3) : item->quantity;
        if (!count || *count < 1 || *count > item->quantity || (header == "put" && *count > MaxDrop)) return {};
        Take(bags, {*bag, *slot}, *count);
        return {Changes(bags, *bag, {*slot})};
    }
    if (header == "item_lock" && fields.size() == 6) {
        const auto bag = number(1), slot = number(2), vnum = number(3), runtimeId = number(5);
        const Item* item = find(bag, slot);
        // The item number must match the slot, so a request made before the slot changed is
        // refused.
        if (!item || item->vnum != vnum || !runtimeId) return {};
        const auto locked = bags.locks.find({*bag, *slot});
        // Locking needs id 0 and an unlocked slot; unlocking needs the id that the lock list gave
        // for that slot.
        if (fields[4] == "1" && *runtimeId == 0 && locked == bags.locks.end()) {
            bags.locks[{*bag, *slot}] = nextLock_++;
        } else if (fields[4] == "0" && locked != bags.locks.end() && locked->second == *runtimeId) {
            bags.locks.erase(locked);
        } else {
            return {};
        }
        return {LockList(bags)};
    }
    return {};
}

// The catalog decides the bag. An unknown number, an amount below 1 or a full bag gives an empty
// list and adds nothing.
std::vector<std::string> GameInventory::Give(std::int32_t playerId, std::int32_t vnum, std::int32_t amount) {
    const auto data = std::ranges::find(catalogs::Items(), vnum, &catalogs::ItemData::vnum);
    if (data == catalogs::Items().end() || amount < 1) return {};
    const std::int32_t bag = data->bag;
    const std::lock_guard lock(mutex_);
    Bags& bags = BagsOf(playerId);
    std::optional<std::int32_t> into;
    // Looks for a stack with room for the whole amount before a free slot is considered;
    // single-item bags skip this search.
    for (std::int32_t slot = 0; slot < bags.capacity && !into && !SingleItemBag(bag); ++slot) {
        const auto found = bags.items.find({bag, slot});
        if (found != bags.items.end() && found->second.vnum == vnum && found->second.quantity + amount <= MaxStack)
            into = slot;
    }
    for (std::int32_t slot = 0; slot < bags.capacity && !into; ++slot) {
        if (!bags.items.contains({bag, slot})) into = slot;
    }
    if (!into) return {};
    Item& item = bags.items.try_emplace({bag, *into}, Item{vnum, 0}).first->second;
    // A single-item bag gets one piece whatever the amount.
    item.quantity += SingleItemBag(bag) ? 1 : amount;
    return {Changes(bags, bag, {*into})};
}

// Returns a copy, so the caller can read it without the lock. Unlike BagsOf it creates nothing: a
// player not seen before gives an empty result.
std::optional<GameInventory::Bags> GameInventory::Of(std::int32_t playerId) const {
    const std::lock_guard lock(mutex_);
    const auto found = bags_.find(playerId);
    return found == bags_.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace quorvel::testserver
