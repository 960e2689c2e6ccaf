#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::testserver {

class GameInventory;
class GameWorld;

// What the stand-in's NPCs do in conversation, in their shops and at the Smith's workshop, from the NPC tables
// of tools/catalogs, against the character's bags and gold (GameInventory). An NPC answers only a character on
// its map. It answers
//   "npc_req 2 {npc}"                   -> "npc_req 2 {npc} {dialog}" for an NPC with a conversation;
//   "shopping {tab} {arg} 0 {npc}"      -> "n_inv 2 {npc} 0 100" with one "1.{slot}.{vnum}.99.{price}" per offer;
//   "buy 2 {npc} {slot} {quantity}"     -> the purchase from the tab last opened ("ivn", "gold", "s_memoi 1
//                                          BUY_ITEM_VALIDE"), or "s_memoi 1 NOT_ENOUGH_MONEY" / NOT_ENOUGH_PLACE /
//                                          INVALID_QUANTITY / SHOP_ITEM_NOT_FOUND;
//   "sell 2 {npc} {bag} {slot} {n}"     -> the sale at the catalog's price ("ivn", "gold", "s_memoi 1
//                                          SELL_ITEM_VALIDE"), or "s_memoi 1 INVALID_QUANTITY";
//   "n_run 14 0 2 {npc}"                -> "m_list 2" with the NPC's recipes;
//   "pdt 1 {vnum}" / "pdt 0 {vnum}"     -> "m_list 3 {amount} {material} {count} ... -1", or the craft ("ivn",
//                                          "guri 19 1 {player} 1324"), "msgi 0 NOT_ENOUGH_ITEMS" when short;
//   "n_run 30 {type} 2 {npc}"           -> "wopen {type} 0": the Smith's workshop of that type (1, 3, 7, 8);
//   "eqinfo 1 {slot}"                   -> for jewellery in bag 0, "e_info 4 ..." with its Cellon slots;
//   "up_gr ..."                         -> the attempt's bag changes, "msgi 0 {outcome}" and "shop_end 1".
// Safe to call from the server's connection threads.
class GameShops {
public:
    static constexpr std::int32_t JewelryMaximumLevel = 3;
    static constexpr std::int32_t JewelrySlots = 2;

    std::vector<std::string> Answer(GameWorld& world, GameInventory& inventory, std::int32_t playerId,
                                    const std::string& packet);

private:
    std::vector<std::string> Buy(GameInventory& inventory, std::int32_t playerId, std::int32_t npc, std::int32_t slot,
                                 std::int32_t quantity);
    std::vector<std::string> Sell(GameInventory& inventory, std::int32_t playerId, std::int32_t bag, std::int32_t slot,
                                  std::int32_t quantity);
    std::vector<std::string> Craft(GameInventory& inventory, std::int32_t playerId, std::int32_t vnum, bool make);
    std::vector<std::string> Upgrade(GameInventory& inventory, std::int32_t playerId,
                                     const std::vector<std::string>& fields);
    std::vector<std::string> Jewelry(GameInventory& inventory, std::int32_t playerId, std::int32_t slot);

    std::mutex mutex_;
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> openShops_;             // player -> (NPC, tab)
    std::map<std::int32_t, std::int32_t> crafting_;                                       // player -> NPC
    std::map<std::pair<std::int32_t, std::int32_t>, std::vector<std::int32_t>> cellons_;  // (player, slot) -> options
};

}  // namespace quorvel::testserver
