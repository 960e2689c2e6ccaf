/*
 * Answers the packets for NPC shops, crafting and the item workshop, using the catalogs for prices
 * and recipes and the inventory for what a player owns. Answer parses a packet, checks its NPC
 * where the packet names one, and hands the work to one method per trade. Opening a shop or a
 * recipe list is remembered per player, and later buy and craft packets depend on it. Changes to
 * gold and items run inside a callback given to GameInventory::Transact, which checks first and
 * changes afterwards. The mutex guards the open shops, the crafting NPCs and the options set into
 * jewelry.
 */
#include "testserver/GameShops.h"

#include <algorithm>
#include <optional>

#include "catalogs/CatalogData.h"
#include "catalogs/NpcData.h"
#include "platform/core/Text.h"
#include "testserver/GameInventory.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

using Bags = GameInventory::Bags;
using Slots = std::vector<GameInventory::SlotKey>;

// Inclusive upper end for the quantity of one buy packet; Buy refuses 0 and 100 alike.
constexpr std::int32_t MaxPurchase = 99;

// Searches the catalog from the start and gives null for an unknown number, so callers have to
// test the result before using it.
const catalogs::ItemData* ItemOf(std::int32_t vnum) {
    for (const catalogs::ItemData& item : catalogs::Items()) {
        if (item.vnum == vnum) return &item;
    }
    return nullptr;
}

// What the character carries of an item, unlocked, in bags 0 to 2.
std::int64_t Held(const Bags& bags, std::int32_t vnum) {
    // Summed in 64 bits, so that many large stacks cannot overflow the total.
    std::int64_t held = 0;
    for (const auto& [key, item] : bags.items) {
        if (key.first <= 2 && item.vnum == vnum && !bags.locks.contains(key)) held += item.quantity;
    }
    return held;
}

// Takes `count` of an item from bags 0 to 2 (its unlocked slots in order); the caller checked Held.
void TakeHeld(Bags& bags, std::int32_t vnum, std::int32_t count, Slots& changed) {
    // Erasing gives the next position, so the loop header does not advance. Taking 5 from stacks
    // of 3 and 4 erases the first, leaves 2 in the second and reports both slots. The key is
    // copied beforehand because the entry may be gone by the end of the pass.
    for (auto at = bags.items.begin(); at != bags.items.end() && count > 0;) {
        const auto key = at->first;
        if (key.first > 2 || at->second.vnum != vnum || bags.locks.contains(key)) {
            ++at;
            continue;
        }
        const std::int32_t taken = std::min(count, at->second.quantity);
        count -= taken;
        at->second.quantity -= taken;
        changed.push_back(key);
        at = at->second.quantity <= 0 ? bags.items.erase(at) : std::next(at);
    }
}

// Puts `quantity` of an item into its bag; false (with the bags unchanged) when there is no room.
bool Give(Bags& bags, std::int32_t vnum, std::int32_t quantity, Slots& changed) {
    const catalogs::ItemData* item = ItemOf(vnum);
    if (!item) return false;
    // An amount may need several slots and the last may find no room, so the whole bags are copied
    // to undo the earlier ones. `changed` is not rolled back; a caller that gets false has to drop
    // it.
    const Bags before = bags;
    // Bags 0 and 6 to 8 take one piece per pass: 3 pieces ask for a place three times, while in
    // other bags a single place has to take the full amount.
    const bool single = item->bag == 0 || (item->bag >= 6 && item->bag <= 8);
    for (std::int32_t left = quantity; left > 0;) {
        const std::int32_t now = single ? 1 : left;
        const auto place = GameInventory::PlaceFor(bags, item->bag, vnum, now);
        if (!place) {
            bags = before;
            return false;
        }
        // A new slot starts at quantity 0 and an existing stack is left as it is, so the addition
        // below serves both.
        auto [at, added] = bags.items.try_emplace(*place, GameInventory::Item{vnum, 0});
        at->second.quantity += now;
        changed.push_back(*place);
        left -= now;
    }
    return true;
}

// Without packets the answer is the memo line alone, which is how refusals are told.
std::vector<std::string> Memo(std::optional<std::vector<std::string>> packets, const char* key) {
    std::vector<std::string> lines = packets.value_or(std::vector<std::string>{});
    lines.push_back(std::string("s_memoi 1 ") + key);
    return lines;
}

// The message goes before "shop_end 1", after the inventory packets.
std::vector<std::string> Outcome(std::vector<std::string> lines, std::string_view key) {
    lines.push_back("msgi 0 " + std::string(key));
    lines.push_back("shop_end 1");
    return lines;
}

const catalogs::CellonData* CellonOf(std::int32_t vnum) {
    for (const catalogs::CellonData& cellon : catalogs::Cellons()) {
        if (cellon.vnum == vnum) return &cellon;
    }
    return nullptr;
}

// Jewelry is item type 3 worn in equipment slots 7 to 9; an unknown item number counts as not
// jewelry.
bool IsJewelry(std::int32_t vnum) {
    const catalogs::ItemData* item = ItemOf(vnum);
    return item && item->type == 3 && item->equipmentSlot >= 7 && item->equipmentSlot <= 9;
}

}  // namespace

std::vector<std::string> GameShops::Answer(GameWorld& world, GameInventory& inventory, std::int32_t playerId,
                                           const std::string& packet) {
    const std::vector<std::string> fields = Text::SplitFields(packet);
    const std::string& header = fields[0];
    const auto number = [&](std::size_t index) {
        return Text::TryParseInt(index < fields.size() ? fields[index] : "");
    };
    // An NPC on the character's map.
    const auto near = [&](std::optional<std::int32_t> npc) {
        // Compares maps only; no distance is measured. A missing number, an unknown NPC or a
        // player not in the world gives false, so a true result also proves that the NPC field
        // parsed and can be dereferenced.
        const auto actor = npc ? world.Find(2, *npc) : std::nullopt;
        const auto player = world.Find(1, playerId);
        return actor && player && actor->mapId == player->mapId;
    };

    if (header == "npc_req" && fields.size() == 3 && fields[1] == "2" && near(number(2))) {
        const std::int32_t dialog = catalogs::NpcDialog(*number(2));
        if (dialog > 0) return {Text::Format("npc_req 2 {0} {1}", *number(2), dialog)};
        return {};
    }
    if (header == "shopping" && fields.size() == 5 && near(number(4)) && number(1)) {
        std::string line = Text::Format("n_inv 2 {0} 0 100", *number(4));
        bool any = false;
        for (const catalogs::ShopOfferData& offer : catalogs::ShopOffers()) {
            if (offer.npc != *number(4) || offer.tab != *number(1)) continue;
            line += Text::Format(" 1.{0}.{1}.99.{2}", offer.slot, offer.vnum, offer.price);
            any = true;
        }
        // A tab without offers is not recorded, so the shop opened before it stays the one Buy
        // uses.
        if (!any) return {};
        const std::lock_guard lock(mutex_);
        openShops_[playerId] = {*number(4), *number(1)};
        return {line};
    }
    if (header == "buy" && fields.size() == 5 && fields[1] == "2" && near(number(2)) && number(3) && number(4)) {
        return Buy(inventory, playerId, *number(2), *number(3), *number(4));
    }
    // The NPC only has to be on the player's map; Sell works from the bag, slot and quantity.
    if (header == "sell" && fields.size() == 6 && fields[1] == "2" && near(number(2)) && number(3) && number(4) &&
        number(5)) {
        return Sell(inventory, playerId, *number(3), *number(4), *number(5));
    }
    if (header == "n_run" && fields.size() == 5 && fields[3] == "2" && near(number(4))) {
        const std::int32_t npc = *number(4);
        if (number(1) == catalogs::CraftingRunner) {
            std::string line = "m_list 2";
            for (const catalogs::RecipeData& recipe : catalogs::Recipes()) {
                if (recipe.npc == npc) line += Text::Format(" {0}", recipe.vnum);
            }
            // An unchanged line means that this NPC has no recipe. Then nothing is remembered, and
            // an earlier crafting NPC stays in force for "pdt".
            if (line == "m_list 2") return {};
            const std::lock_guard lock(mutex_);
            crafting_[playerId] = npc;
            return {line};
        }
        // An NPC counts as a smith when at least one recipe is made at it; only such an NPC opens
        // the workshop, for the four types Upgrade handles.
        const bool smith = std::any_of(catalogs::Recipes().begin(), catalogs::Recipes().end(),
                                       [npc](const catalogs::RecipeData& r) { return r.npc == npc; });
        const auto type = number(2);
        if (number(1) == catalogs::WorkshopRunner && smith && type &&
            (*type == 1 || *type == 3 || *type == 7 || *type == 8))
            return {Text::Format("wopen {0} 0", *type)};
        return {};
    }
    // "pdt 0" makes the item and "pdt 1" only lists its materials.
    if (header == "pdt" && fields.size() == 3 && (fields[1] == "0" || fields[1] == "1") && number(2)) {
        return Craft(inventory, playerId, *number(2), fields[1] == "0");
    }
    if (header == "eqinfo" && fields.size() == 3 && fields[1] == "1" && number(2)) {
        return Jewelry(inventory, playerId, *number(2));
    }
    // Upgrade checks the exact number of fields itself, since it differs by type: 4, 6 or 9.
    if (header == "up_gr" && fields.size() >= 4) return Upgrade(inventory, playerId, fields);
    return {};
}

std::vector<std::string> GameShops::Buy(GameInventory& inventory, std::int32_t playerId, std::int32_t npc,
                                        std::int32_t slot, std::int32_t quantity) {
    // The packet names no tab, so the slot is looked up in the tab remembered from "shopping", and
    // only if that was at the same NPC. The offer is copied out so that the lock is released
    // before the inventory is used.
    std::optional<catalogs::ShopOfferData> offer;
    {
        const std::lock_guard lock(mutex_);
        const auto open = openShops_.find(playerId);
        if (open != openShops_.end() && open->second.first == npc) {
            for (const catalogs::ShopOfferData& o : catalogs::ShopOffers()) {
                if (o.npc == npc && o.tab == open->second.second && o.slot == slot) offer = o;
            }
        }
    }
    if (!offer) return Memo(std::nullopt, "SHOP_ITEM_NOT_FOUND");
    if (quantity < 1 || quantity > MaxPurchase) return Memo(std::nullopt, "INVALID_QUANTITY");
    // Set inside the callback to tell the two refusals apart; still null afterwards, it selects
    // the success key.
    const char* refusal = nullptr;
    auto packets = inventory.Transact(playerId, [&](Bags& bags) -> std::optional<Slots> {
        const std::int64_t total = offer->price * quantity;
        if (total > bags.gold) {
            refusal = "NOT_ENOUGH_MONEY";
            return std::nullopt;
        }
        Slots changed;
        if (!Give(bags, offer->vnum, quantity, changed)) {
            refusal = "NOT_ENOUGH_PLACE";
            return std::nullopt;
        }
        // Gold is taken last, once Give has found room, so a refusal for lack of place costs
        // nothing.
        bags.gold -= static_cast<std::int32_t>(total);
        return changed;
    });
    return Memo(std::move(packets), refusal ? refusal : "BUY_ITEM_VALIDE");
}

std::vector<std::string> GameShops::Sell(GameInventory& inventory, std::int32_t playerId, std::int32_t bag,
                                         std::int32_t slot, std::int32_t quantity) {
    auto packets = inventory.Transact(playerId, [&](Bags& bags) -> std::optional<Slots> {
        const auto found = bags.items.find({bag, slot});
        // Only unlocked items in bags up to 2 can be sold. Every refusal in this callback ends in
        // the same INVALID_QUANTITY memo.
        if (bag > 2 || found == bags.items.end() || bags.locks.contains({bag, slot})) return std::nullopt;
        const catalogs::ItemData* item = ItemOf(found->second.vnum);
        if (!item || !item->npcSaleAllowed || quantity < 1 || quantity > found->second.quantity) return std::nullopt;
        bags.gold += item->npcSalePrice * quantity;
        found->second.quantity -= quantity;
        if (found->second.quantity <= 0) bags.items.erase(found);
        return Slots{{bag, slot}};
    });
    return Memo(packets, packets ? "SELL_ITEM_VALIDE" : "INVALID_QUANTITY");
}

std::vector<std::string> GameShops::Craft(GameInventory& inventory, std::int32_t playerId, std::int32_t vnum,
                                          bool make) {
    std::int32_t npc = 0;
    {
        const std::lock_guard lock(mutex_);
        const auto found = crafting_.find(playerId);
        if (found == crafting_.end()) return {};
        npc = found->second;
    }
    const auto recipes = catalogs::Recipes();
    const auto recipe = std::find_if(recipes.begin(), recipes.end(),
                                     [&](const catalogs::RecipeData& r) { return r.npc == npc && r.vnum == vnum; });
    // The item must be made at the remembered NPC; a recipe of another NPC gets no answer.
    if (recipe == recipes.end()) return {};
    if (!make) {
        // With amount 1 and materials 50 (two) and 51 (one), the line is "m_list 3 1 50 2 51 1
        // -1".
        std::string line = Text::Format("m_list 3 {0}", recipe->amount);
        for (const catalogs::MaterialData& material : recipe->materials)
            line += Text::Format(" {0} {1}", material.vnum, material.quantity);
        return {line + " -1"};
    }
    auto packets = inventory.Transact(playerId, [&](Bags& bags) -> std::optional<Slots> {
        for (const catalogs::MaterialData& material : recipe->materials) {
            if (Held(bags, material.vnum) < material.quantity) return std::nullopt;
        }
        // Give undoes only its own additions, so this copy is needed to return the materials when
        // the product does not fit. They are taken first so that the slots they empty can hold the
        // product.
        const Bags before = bags;
        Slots changed;
        for (const catalogs::MaterialData& material : recipe->materials)
            TakeHeld(bags, material.vnum, material.quantity, changed);
        if (!Give(bags, recipe->vnum, recipe->amount, changed)) {
            bags = before;
            return std::nullopt;
        }
        return changed;
    });
    // Missing materials and lack of room share this one message.
    if (!packets) return {"msgi 0 NOT_ENOUGH_ITEMS"};
    packets->push_back(Text::Format("guri 19 1 {0} 1324", playerId));
    return *packets;
}

std::vector<std::string> GameShops::Jewelry(GameInventory& inventory, std::int32_t playerId, std::int32_t slot) {
    const auto bags = inventory.Of(playerId);
    if (!bags) return {};
    const auto found = bags->items.find({0, slot});
    if (found == bags->items.end() || !IsJewelry(found->second.vnum)) return {};
    const std::lock_guard lock(mutex_);
    // The lookup creates an empty list for jewelry without options, which is then reported with a
    // count of 0. Options 5 and 9 end the line with "2 0 5 0 0 9 0 0".
    const std::vector<std::int32_t>& options = cellons_[{playerId, slot}];
    std::string line = Text::Format("e_info 4 {0} 0 {1} {2} {3} 0", found->second.vnum, JewelryMaximumLevel,
                                    JewelrySlots, options.size());
    for (const std::int32_t option : options) line += Text::Format(" {0} 0 0", option);
    return {line};
}

std::vector<std::string> GameShops::Upgrade(GameInventory& inventory, std::int32_t playerId,
                                            const std::vector<std::string>& fields) {
    const auto number = [&](std::size_t index) { return Text::ParseInt(index < fields.size() ? fields[index] : ""); };
    const std::int32_t type = number(1);
    std::string outcome;
    std::optional<std::vector<std::string>> packets;
    if ((type == 1 || type == 7) && fields.size() == 4 && number(2) == 0) {
        const std::int32_t slot = number(3);
        // The callbacks here refuse in two ways: std::nullopt is for requests that get no answer,
        // while an empty Slots with `outcome` set changes nothing but still tells the player why.
        packets = inventory.Transact(playerId, [&](Bags& bags) -> std::optional<Slots> {
            const auto found = bags.items.find({0, slot});
            if (found == bags.items.end() || bags.locks.contains({0, slot})) return std::nullopt;
            GameInventory::Item& item = found->second;
            // Type 1 raises the upgrade and type 7 the rarity. The step is found by type and
            // current level, and having no step means the item is at its end.
            const std::int32_t level = type == 1 ? item.upgrade : item.rarity;
            const auto steps = catalogs::WorkshopSteps();
            const auto step = std::find_if(steps.begin(), steps.end(), [&](const catalogs::WorkshopStepData& s) {
                return s.type == type && s.level == level;
            });
            if (step == steps.end()) {
                outcome = type == 1 ? "UPGRADE_FIXED" : "RARIFY_MAX_RARITY";
                return Slots{};
            }
            if (bags.gold < step->gold) {
                outcome = "NOT_ENOUGH_MONEY";
                return Slots{};
            }
            if (Held(bags, step->material.vnum) < step->material.quantity) {
                outcome = "NOT_ENOUGH_ITEMS";
                return Slots{};
            }
            // The result is fixed by the catalog step and not drawn by chance: the same type and
            // level give the same outcome. Gold and material are spent on a failure too.
            outcome = step->outcome;
            bags.gold -= static_cast<std::int32_t>(step->gold);
            Slots changed{{0, slot}};
            if (outcome == "UPGRADE_SUCCESS") ++item.upgrade;
            if (outcome == "RARIFY_SUCCESS") ++item.rarity;
            // A failed upgrade destroys the item. `item` and `found` are invalid from here on, so
            // the slot was put into `changed` by its number beforehand.
            if (outcome == "UPGRADE_FAILED") bags.items.erase(found);
            TakeHeld(bags, step->material.vnum, step->material.quantity, changed);
            return changed;
        });
    } else if (type == 8 && fields.size() == 6 && number(2) == 0 && number(4) == 0) {
        const auto fusion = catalogs::FusionSteps();
        packets = inventory.Transact(playerId, [&](Bags& bags) -> std::optional<Slots> {
            const auto first = bags.items.find({0, number(3)});
            const auto second = bags.items.find({0, number(5)});
            if (first == bags.items.end() || second == bags.items.end() || first == second) return std::nullopt;
            const catalogs::ItemData* a = ItemOf(first->second.vnum);
            const catalogs::ItemData* b = ItemOf(second->second.vnum);
            // The sum of both upgrades picks the step, and the result is one higher: +2 and +3 use
            // step 5 and leave a +6 item in the first slot. Both items must share equipment slot 4
            // or 5.
            const std::int32_t sum = first->second.upgrade + second->second.upgrade;
            if (!a || !b || a->equipmentSlot != b->equipmentSlot || (a->equipmentSlot != 4 && a->equipmentSlot != 5) ||
                sum < 0 || sum >= static_cast<std::int32_t>(fusion.size())) {
                return std::nullopt;
            }
            const catalogs::FusionStepData& step = fusion[static_cast<std::size_t>(sum)];
            if (bags.gold < step.gold) {
                outcome = "NOT_ENOUGH_MONEY";
                return Slots{};
            }
            if (Held(bags, catalogs::FusionMaterial) < step.materialQuantity) {
                outcome = "NOT_ENOUGH_ITEMS";
                return Slots{};
            }
            outcome = "SUM_SUCCESS";
            bags.gold -= step.gold;
            first->second.upgrade = sum + 1;
            // Both keys are copied before the second item is erased, as its iterator cannot be
            // read afterwards.
            Slots changed{first->first, second->first};
            bags.items.erase(second);
            TakeHeld(bags, catalogs::FusionMaterial, step.materialQuantity, changed);
            return changed;
        });
    } else if (type == 3 && fields.size() == 9 && number(2) == 0 && number(3) == 0) {
        const std::int32_t slot = number(4);
        const GameInventory::SlotKey cellonAt{number(6), number(7)};
        // Held across the whole transaction because the callback reads and extends `options`,
        // which lives in the shared map. Any lock the inventory takes therefore comes second, and
        // code taking them the other way round could deadlock.
        const std::lock_guard lock(mutex_);
        std::vector<std::int32_t>& options = cellons_[{playerId, slot}];
        packets = inventory.Transact(playerId, [&](Bags& bags) -> std::optional<Slots> {
            const auto jewelry = bags.items.find({0, slot});
            const auto gem = bags.items.find(cellonAt);
            if (jewelry == bags.items.end() || gem == bags.items.end() || !IsJewelry(jewelry->second.vnum) ||
                bags.locks.contains(cellonAt)) {
                return std::nullopt;
            }
            const catalogs::CellonData* cellon = CellonOf(gem->second.vnum);
            if (!cellon || cellon->level > JewelryMaximumLevel ||
                options.size() >= static_cast<std::size_t>(JewelrySlots)) {
                return std::nullopt;
            }
            // Picks the first option of the cellon that the jewelry lacks: with options 3 and 7
            // and a 3 already set, 7 is added. If it has them all, the request is refused and
            // nothing is spent.
            const auto fresh = std::find_if(cellon->options.begin(), cellon->options.end(), [&](std::int32_t o) {
                return std::find(options.begin(), options.end(), o) == options.end();
            });
            if (fresh == cellon->options.end()) return std::nullopt;
            if (bags.gold < cellon->gold) {
                outcome = "NOT_ENOUGH_MONEY";
                return Slots{};
            }
            outcome = "CELLONING_SUCCESS";
            bags.gold -= cellon->gold;
            // No refusal follows this point, so the option, the gold and the gem change together.
            options.push_back(*fresh);
            Slots changed;
            TakeHeld(bags, gem->second.vnum, 1, changed);
            return changed;
        });
    }
    // Reached without packets when no branch matched the type and field count, or when a callback
    // refused silently.
    if (!packets) return {};
    return Outcome(std::move(*packets), outcome);
}

}  // namespace quorvel::testserver
