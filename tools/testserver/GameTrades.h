#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::testserver {

class GameInventory;

// Trades between characters in the world, as a game server runs them, against their bags (GameInventory). A
// character trades with another character or with the stand-in's own trader, Brin (Partner), who offers 300
// gold and 3 slime jellies, locks as soon as the other side locks and confirms as soon as it confirms:
//   "req_exc 1 {id}"                     -> to `id` the invitation "dlgi #req_exc^2^{from} #req_exc^5^{from}
//                                           EXCHANGE_REQUEST {name}" (Brin accepts at once);
//   "req_exc 2 {id}" (the invitation accepted) -> to both "exc_list 1 {other} -1" and "modali 0 EXCHANGE_STARTED
//                                           {other's name}";
//   "exc_preview {gold} ({bag} {slot} {count})*" -> to the other "exc_preview 1 {from} {gold} {cells}";
//   "exc_list {gold} ({bag} {slot} {count})*"    -> an offer the bags hold: "msgi 0 EXCHANGE_OFFER_UPDATED", and
//                                           to the other "exc_list 1 {from} {gold} {cells}"; else "infoi
//                                           EXCHANGE_INVALID_OFFER";
//   "req_exc 3" with both offers locked  -> "msgi 0 EXCHANGE_WAITING_CONFIRMATION" until the other confirms, then
//                                           the items and gold change bags ("ivn", "gold" to each) and both get
//                                           "exc_close 1";
//   "exc_close 0"                        -> "exc_close 0" to both; the bags stay as they were.
// A cell is "{index}.{bag}.{vnum}.{count}", with ".{upgrade}" for equipment (bag 0).
// Personal shops, of the characters and of Brin (who sells 5 slime jellies at 10 gold each):
//   "m_shop 2"                           -> "ishop" (nothing while trading or with a shop open);
//   "m_shop 0" 20 × ({bag} {slot} {count} {price}) {name} -> listings the bags hold (a stack of 1 to 99, at most
//                                           the held quantity, 1 to 2147483647 gold each): "pshopst 1", the
//                                           stock "n_inv 1 {id} 0 0 {entries}" and to everyone on the map the
//                                           sign "shop 1 {id} 1 0 {name}"; else "shop_end 0";
//   "shopclose"                          -> "pshopst 0" and to the map "shop 1 {id} 0 0";
//   "npc_req 1 {owner}"                  -> the owner's stock "n_inv 1 {owner} 0 0 {entries}";
//   "buy 1 {owner} {slot} {count}"       -> the purchase ("ivn", "gold"), the shop's stock as it now stands
//                                           ("n_inv", as above) and "s_memoi 1 BUY_ITEM_VALIDE"; to the owner
//                                           its bag changes and "sell_list {takings} {slot}.0.{left}";
//                                           else "s_memoi 1 NOT_ENOUGH_MONEY" / INVALID_QUANTITY /
//                                           SHOP_ITEM_NOT_FOUND.
// An entry is "{kind}.{slot}.{vnum}.{count}.{price}.0" for stacks (kind = the bag), "0.{slot}.{vnum}.1.{upgrade}
// .{price}" for equipment. Prices and takings are 64-bit. Safe to call from the server's connection threads.
class GameTrades {
public:
    static constexpr std::int32_t Partner = 900;
    static constexpr const char* PartnerName = "Brin";
    static constexpr std::int32_t PartnerGold = 300;
    static constexpr std::int32_t PartnerJellies = 3;
    static constexpr std::int32_t PartnerStock = 5;
    static constexpr std::int64_t PartnerPrice = 10;
    static constexpr std::int32_t ShopListings = 20;
    static constexpr std::int64_t MaxPrice = 2147483647;

    // The reply to `player`, and the packets for others by player id.
    struct Outcome {
        std::vector<std::string> reply;
        std::vector<std::pair<std::int32_t, std::string>> others;
    };
    // `names` and `maps` give the name and map of each character in the world.
    Outcome Answer(GameInventory& inventory, std::int32_t player, const std::string& packet,
                   const std::map<std::int32_t, std::string>& names, const std::map<std::int32_t, std::int32_t>& maps);
    // What Brin does for a character on the stand-in's command: "trade" asks it to trade, "brinshop" opens his shop
    // to it (his sign), "brinbuys" buys one of the first listing of its shop (its bag changes and "sell_list").
    std::vector<std::string> Command(const std::string& name, GameInventory& inventory, std::int32_t player);
    // An invitation to trade with `from`.
    static std::string Invitation(std::int32_t from, const std::string& name);
    // The shop's takings so far; 0 without a shop.
    std::int64_t Takings(std::int32_t owner) const;
    // Whether that character trades now.
    bool Trading(std::int32_t player) const;

private:
    struct Offered {
        std::int32_t bag = 0;
        std::int32_t slot = 0;
        std::int32_t count = 0;
    };
    struct Side {
        std::int32_t peer = 0;
        std::int32_t gold = 0;
        std::vector<Offered> items;
        bool locked = false;
        bool confirmed = false;
    };

    struct Listing {
        std::int32_t bag = 0;
        std::int32_t slot = 0;
        std::int32_t vnum = 0;
        std::int32_t count = 0;
        std::int32_t upgrade = 0;
        std::int64_t price = 0;
    };
    struct Shop {
        std::string name;
        std::map<std::int32_t, Listing> listings;  // by listing slot
        std::int64_t takings = 0;
    };

    // Under the lock: a personal-shop packet.
    Outcome ShopAnswer(GameInventory& inventory, std::int32_t player, const std::vector<std::string>& fields,
                       const std::map<std::int32_t, std::int32_t>& maps);
    // Under the lock: `buyer` buys from `owner`'s listing; the buyer's lines, and the owner's.
    std::pair<std::vector<std::string>, std::vector<std::string>> Buy(GameInventory& inventory, std::int32_t buyer,
                                                                      std::int32_t owner, std::int32_t slot,
                                                                      std::int32_t count);
    static std::string Stock(std::int32_t owner, const Shop& shop);
    // Under the lock: Brin's shop, stocked afresh.
    void StockBrin(GameInventory& inventory);
    // Under the lock: both sides' trade begins.
    void Open(Outcome& outcome, std::int32_t player, std::int32_t peer,
              const std::map<std::int32_t, std::string>& names);
    // Under the lock: the items and gold change hands.
    void Complete(GameInventory& inventory, Outcome& outcome, std::int32_t player);
    void Send(Outcome& outcome, std::int32_t player, std::int32_t to, std::string line) const;

    mutable std::mutex mutex_;
    std::map<std::int32_t, std::int32_t> asked_;  // invited player -> who asked
    std::map<std::int32_t, Side> sides_;          // player id -> its side of the open trade
    std::map<std::int32_t, Shop> shops_;          // owner -> its open shop
};

}  // namespace quorvel::testserver
