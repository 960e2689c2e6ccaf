/*
 * Handles trades between two characters, or with the built-in Partner, and the shops that
 * characters open. A trade passes from an invitation in asked_ to a pair of entries in sides_,
 * then through offer, lock and confirmation to Complete, which moves the goods. A shop is a price
 * list in shops_ whose items stay in the owner's bags until Buy sells them. Answer, Command,
 * Trading and Takings lock mutex_; Open, Complete, StockBrin, ShopAnswer and Buy rely on their
 * caller holding it.
 */
#include "testserver/GameTrades.h"

#include <algorithm>
#include <optional>

#include "platform/core/Text.h"
#include "testserver/GameInventory.h"

namespace quorvel::testserver {

namespace {

using Bags = GameInventory::Bags;
using Slots = std::vector<GameInventory::SlotKey>;

// A field that is absent and one that is not a number both come back empty, so callers need a
// single test.
std::optional<std::int32_t> Number(const std::vector<std::string>& fields, std::size_t index) {
    return index < fields.size() ? Text::TryParseInt(fields[index]) : std::nullopt;
}

}  // namespace

// The dialog carries both replies as commands. From player 7 the first is "#req_exc^2^7", which
// Answer splits into "req_exc 2 7" and treats as acceptance; the one with 5 matches no branch
// there and gets no answer.
std::string GameTrades::Invitation(std::int32_t from, const std::string& name) {
    return Text::Format("dlgi #req_exc^2^{0} #req_exc^5^{0} EXCHANGE_REQUEST {1}", from, name);
}

bool GameTrades::Trading(std::int32_t player) const {
    const std::lock_guard lock(mutex_);
    return sides_.contains(player);
}

// Sorts a line by its receiver: the sender's own go into the reply, other characters' into
// `others`. Lines for Partner are dropped, since he has no client, and so callers can address both
// sides alike.
void GameTrades::Send(Outcome& outcome, std::int32_t player, std::int32_t to, std::string line) const {
    if (to == player) {
        outcome.reply.push_back(std::move(line));
    } else if (to != Partner) {
        outcome.others.emplace_back(to, std::move(line));
    }
}

void GameTrades::Open(Outcome& outcome, std::int32_t player, std::int32_t peer,
                      const std::map<std::int32_t, std::string>& names) {
    // The two entries name each other and are always made and erased together. Code that has found
    // one side looks up its peer without a further test.
    sides_[player] = Side{peer, 0, {}};
    sides_[peer] = Side{player, 0, {}};
    for (const auto& [side, other] : {std::pair{player, peer}, std::pair{peer, player}}) {
        const auto name = names.find(other);
        Send(outcome, player, side, Text::Format("exc_list 1 {0} -1", other));
        Send(outcome, player, side,
             Text::Format("modali 0 EXCHANGE_STARTED {0}",
                          other == Partner ? PartnerName : (name == names.end() ? "" : name->second)));
    }
}

GameTrades::Outcome GameTrades::Answer(GameInventory& inventory, std::int32_t player, const std::string& packet,
                                       const std::map<std::int32_t, std::string>& names,
                                       const std::map<std::int32_t, std::int32_t>& maps) {
    std::vector<std::string> fields = Text::SplitFields(packet);
    // An invitation's answer comes back as its command with "^" for the spaces.
    if (!fields.empty() && fields[0].starts_with("#")) fields = Text::Split(fields[0].substr(1), '^');
    Outcome outcome;
    if (fields.empty()) return outcome;
    const std::string& header = fields[0];
    const std::lock_guard lock(mutex_);
    // Shop packets need no open trade, so they branch off first. ShopAnswer runs under the lock
    // taken above.
    if (header == "m_shop" || header == "shopclose" || header == "npc_req" || header == "buy") {
        return ShopAnswer(inventory, player, fields, maps);
    }
    const auto side = sides_.find(player);
    if (header == "req_exc" && fields.size() == 3 && (fields[1] == "1" || fields[1] == "2")) {
        const auto other = Number(fields, 2);
        // Applies to invitations and acceptances alike, because either side may have begun another
        // trade in between. It also means that Partner trades with one player at a time.
        if (!other || *other == player || side != sides_.end() || sides_.contains(*other)) return outcome;
        const bool brin = *other == Partner;
        if (fields[1] == "1" && !brin) {
            if (!names.contains(*other)) return outcome;
            // Keyed by the player who is asked, so a newer invitation replaces an older one. When
            // 7 asks 9, asked_[9] becomes 7, and only "req_exc 2 7" from 9 will open the trade.
            asked_[*other] = player;
            const auto name = names.find(player);
            Send(outcome, player, *other, Invitation(player, name == names.end() ? "" : name->second));
            return outcome;
        }
        const auto asked = asked_.find(player);
        // An acceptance must match the recorded invitation. Partner needs none: either form of the
        // request opens his trade at once.
        if (!brin && (asked == asked_.end() || asked->second != *other)) return outcome;
        if (!brin) asked_.erase(asked);
        Open(outcome, player, *other, names);
        if (brin) {
            // Brin brings his jellies to every trade and shows what he offers.
            inventory.Give(Partner, GameInventory::Jelly, PartnerJellies);
            const auto bags = inventory.Of(Partner);
            Side& his = sides_[Partner];
            his.gold = PartnerGold;
            for (const auto& [key, item] : bags->items) {
                // An offer names one bag slot, so a single stack has to hold the whole amount.
                if (item.vnum == GameInventory::Jelly && item.quantity >= PartnerJellies) {
                    his.items.push_back({key.first, key.second, PartnerJellies});
                    break;
                }
            }
            Send(outcome, player, player,
                 Text::Format("exc_preview 1 {0} {1} 0.{2}.{3}.{4}", Partner, PartnerGold, his.items.at(0).bag,
                              GameInventory::Jelly, PartnerJellies));
        }
        return outcome;
    }
    // Everything below needs an open trade; without one the packet gets an empty outcome.
    if (side == sides_.end()) return outcome;
    const std::int32_t peer = side->second.peer;
    // Cancelling only has to drop the two entries, since an offer is just a note and no item or
    // gold has left the bags.
    if (header == "exc_close" && fields.size() == 2 && fields[1] == "0") {
        Send(outcome, player, player, "exc_close 0");
        Send(outcome, player, peer, "exc_close 0");
        sides_.erase(peer);
        sides_.erase(player);
        return outcome;
    }
    // The fields are the header, the gold and then three per item, so valid sizes are 2, 5, 8 and
    // so on. Once a side has locked its offer, it can no longer change it.
    if ((header == "exc_preview" || header == "exc_list") && fields.size() >= 2 && fields.size() % 3 == 2 &&
        !side->second.locked) {
        const auto gold = Number(fields, 1);
        const auto bags = inventory.Of(player);
        Side offer{peer, gold.value_or(-1), {}};
        std::string cells;
        // The limit of 32 fields allows ten items. `valid` also records that `bags` is set, which
        // the loop below relies on.
        bool valid = gold && *gold >= 0 && bags && *gold <= bags->gold && fields.size() <= 2 + 3 * 10;
        for (std::size_t i = 2; valid && i < fields.size(); i += 3) {
            const auto bag = Number(fields, i);
            const auto slot = Number(fields, i + 1);
            const auto count = Number(fields, i + 2);
            const auto held = bag && slot ? bags->items.find({*bag, *slot}) : bags->items.end();
            // The order matters: `held` is compared with end() before its quantity is read, and
            // that comparison also catches a bag or slot that did not parse.
            valid = held != bags->items.end() && *bag <= 2 && count && *count >= 1 && *count <= held->second.quantity &&
                    !bags->locks.contains({*bag, *slot});
            if (!valid) break;
            offer.items.push_back({*bag, *slot, *count});
            // The running index starts at 0 because the item has already been added. Three pieces
            // of item 2001 from bag 1 as the first item give " 0.1.2001.3"; bag 0 appends the
            // upgrade as a fifth part.
            cells += Text::Format(" {0}.{1}.{2}.{3}", offer.items.size() - 1, *bag, held->second.vnum, *count);
            if (*bag == 0) cells += Text::Format(".{0}", held->second.upgrade);
        }
        // A bad preview is dropped silently, while a bad final offer is reported. Either way the
        // offer stored before stays in place.
        if (!valid) {
            if (header == "exc_list") Send(outcome, player, player, "infoi EXCHANGE_INVALID_OFFER");
            return outcome;
        }
        const bool lock = header == "exc_list";
        offer.locked = lock;
        // Each packet replaces the whole offer, so items left out of a newer preview are no longer
        // offered.
        side->second = offer;
        Send(outcome, player, peer, Text::Format("{0} 1 {1} {2}{3}", header, player, offer.gold, cells));
        if (!lock) return outcome;
        Send(outcome, player, player, "msgi 0 EXCHANGE_OFFER_UPDATED");
        // Partner locks in answer to the player's lock, repeating the offer he previewed when the
        // trade opened.
        if (peer == Partner && !sides_[Partner].locked) {
            Side& his = sides_[Partner];
            his.locked = true;
            Send(outcome, player, player,
                 Text::Format("exc_list 1 {0} {1} 0.{2}.{3}.{4}", Partner, his.gold, his.items.at(0).bag,
                              GameInventory::Jelly, PartnerJellies));
        }
        return outcome;
    }
    // Confirming needs both offers locked, so neither side can alter what the other has agreed to.
    if (header == "req_exc" && fields.size() == 2 && fields[1] == "3" && side->second.locked && sides_[peer].locked) {
        side->second.confirmed = true;
        // Partner confirms along with the player. Between two characters, the first to confirm is
        // told to wait and the second one's packet runs Complete.
        if (peer == Partner) sides_[Partner].confirmed = true;
        if (!sides_[peer].confirmed) {
            Send(outcome, player, player, "msgi 0 EXCHANGE_WAITING_CONFIRMATION");
            return outcome;
        }
        Complete(inventory, outcome, player);
    }
    return outcome;
}

// Works in two stages: `take` removes the offered items from a side and settles its gold, then the
// removed items are given to the other side. It is called from the confirmation that comes last,
// with both sides still in sides_.
void GameTrades::Complete(GameInventory& inventory, Outcome& outcome, std::int32_t player) {
    const std::int32_t peer = sides_.at(player).peer;
    std::map<std::int32_t, std::vector<GameInventory::Item>> given;  // side -> the items it gives
    std::map<std::int32_t, std::vector<std::string>> lines;
    const auto take = [&](std::int32_t from, std::int32_t to) {
        const Side& giving = sides_.at(from);
        const std::int32_t receivedGold = sides_.at(to).gold;
        auto packets = inventory.Transact(from, [&](Bags& bags) -> std::optional<Slots> {
            // The side must cover its gold from what it owns now; gold it is about to receive does
            // not count.
            if (giving.gold > bags.gold) return std::nullopt;
            const Bags before = bags;
            Slots changed;
            for (const Offered& offered : giving.items) {
                const auto held = bags.items.find({offered.bag, offered.slot});
                if (held == bags.items.end() || held->second.quantity < offered.count) {
                    // Undoes the quantities already reduced in this pass before giving up.
                    bags = before;
                    return std::nullopt;
                }
                GameInventory::Item item = held->second;
                item.quantity = offered.count;
                given[from].push_back(item);
                held->second.quantity -= offered.count;
                // A stack that reaches zero leaves the bag, so no empty entries remain.
                if (held->second.quantity == 0) bags.items.erase(held);
                changed.push_back({offered.bag, offered.slot});
            }
            // Both directions are settled in one step: giving 100 and receiving 250 adds 150.
            bags.gold += receivedGold - giving.gold;
            return changed;
        });
        if (packets) lines[from] = std::move(*packets);
        return packets.has_value();
    };
    // Both offers were checked when locked; a side that no longer holds its offer ends the trade unmade.
    const auto holds = [&](std::int32_t side) {
        const Side& offer = sides_.at(side);
        const auto bags = inventory.Of(side);
        if (!bags || bags->gold < offer.gold) return false;
        for (const Offered& offered : offer.items) {
            const auto held = bags->items.find({offered.bag, offered.slot});
            if (held == bags->items.end() || held->second.quantity < offered.count) return false;
        }
        return true;
    };
    // The && chain stops at the first failure, so both sides are checked before anything is taken
    // from either.
    const bool made = holds(player) && holds(peer) && take(player, peer) && take(peer, player);
    if (made) {
        for (const auto& [from, to] : {std::pair{player, peer}, std::pair{peer, player}}) {
            for (const GameInventory::Item& item : given[from]) {
                for (std::string& line : inventory.Give(to, item.vnum, item.quantity)) lines[to].push_back(line);
            }
        }
    }
    // Each side gets its bag changes first and the closing line last, with 1 for a completed trade
    // and 0 for one that fell through. The entries are erased in both cases.
    for (const std::int32_t side : {player, peer}) {
        for (std::string& line : lines[side]) Send(outcome, player, side, std::move(line));
        Send(outcome, player, side, made ? "exc_close 1" : "exc_close 0");
    }
    sides_.erase(peer);
    sides_.erase(player);
}

// The number after the bag is the slot in the shop, not in the bag. Five pieces of item 2001 from
// bag 1 at 40 each in shop slot 2 read " 1.2.2001.5.40.0"; entries from bag 0 carry the upgrade
// instead and a fixed count of 1.
std::string GameTrades::Stock(std::int32_t owner, const Shop& shop) {
    std::string line = Text::Format("n_inv 1 {0} 0 0", owner);
    for (const auto& [slot, listing] : shop.listings) {
        line +=
            listing.bag == 0
                ? Text::Format(" 0.{0}.{1}.1.{2}.{3}", slot, listing.vnum, listing.upgrade, listing.price)
                : Text::Format(" {0}.{1}.{2}.{3}.{4}.0", listing.bag, slot, listing.vnum, listing.count, listing.price);
    }
    return line;
}

// Takings live in the shop entry, so they are gone once the shop closes, and 0 is returned for an
// owner without one.
std::int64_t GameTrades::Takings(std::int32_t owner) const {
    const std::lock_guard lock(mutex_);
    const auto shop = shops_.find(owner);
    return shop == shops_.end() ? 0 : shop->second.takings;
}

void GameTrades::StockBrin(GameInventory& inventory) {
    inventory.Give(Partner, GameInventory::Jelly, PartnerStock);
    Shop shop{Text::Format("{0}'s jellies", PartnerName), {}, 0};
    const auto bags = inventory.Of(Partner);
    for (const auto& [key, item] : bags->items) {
        if (item.vnum == GameInventory::Jelly && item.quantity >= PartnerStock) {
            shop.listings[0] = Listing{key.first, key.second, item.vnum, PartnerStock, 0, PartnerPrice};
            break;
        }
    }
    // Replaces an earlier shop of his entirely, so his takings start again at 0.
    shops_[Partner] = std::move(shop);
}

std::vector<std::string> GameTrades::Command(const std::string& name, GameInventory& inventory, std::int32_t player) {
    const std::lock_guard lock(mutex_);
    // The invitation comes as if from Partner and leaves no entry in asked_; the acceptance still
    // works because Answer skips that check for him.
    if (name == "trade") return {Invitation(Partner, PartnerName)};
    if (name == "brinshop") {
        StockBrin(inventory);
        return {Text::Format("shop 1 {0} 1 0 {1}", Partner, shops_[Partner].name)};
    }
    if (name != "brinbuys") return {};
    const auto shop = shops_.find(player);
    if (shop == shops_.end() || shop->second.listings.empty()) return {};
    inventory.Transact(Partner, [](Bags& bags) -> std::optional<Slots> {
        // Brin can always pay.
        bags.gold = std::max(bags.gold, 1000000000);
        return Slots{};
    });
    // Buys one piece from the shop's first listing. `second` holds the owner's lines, and the
    // owner is the player who gave the command; the buyer's lines are Partner's and are not
    // needed.
    return Buy(inventory, Partner, player, shop->second.listings.begin()->first, 1).second;
}

// Opens, closes, shows and sells from player shops. Packets that fit none of the forms leave the
// outcome empty, among them "npc_req" and "buy" with a 2 in place of the 1.
GameTrades::Outcome GameTrades::ShopAnswer(GameInventory& inventory, std::int32_t player,
                                           const std::vector<std::string>& fields,
                                           const std::map<std::int32_t, std::int32_t>& maps) {
    Outcome outcome;
    const std::string& header = fields[0];
    // Reaches every character on the player's map, including the player, whose copy Send puts into
    // the reply. If the player's map is unknown, nobody is told.
    const auto onMap = [&](const std::string& line) {
        const auto map = maps.find(player);
        for (const auto& [other, at] : maps) {
            if (map != maps.end() && at == map->second) Send(outcome, player, other, line);
        }
    };
    if (header == "m_shop" && fields.size() == 2 && fields[1] == "2") {
        // A player in a trade or with a shop already open is not invited to set one up.
        if (!sides_.contains(player) && !shops_.contains(player)) outcome.reply.push_back("ishop");
        return outcome;
    }
    // A fixed number of four-field groups comes first and the shop's name after them; the strict
    // comparison demands at least one word of name.
    if (header == "m_shop" && fields.size() > 2 + 4 * ShopListings && fields[1] == "0") {
        if (shops_.contains(player)) return outcome;
        const auto bags = inventory.Of(player);
        Shop shop;
        // `i` counts fields and i / 4 is the shop slot: with i = 4 the group is read from fields 6
        // to 9 and becomes slot 1.
        for (std::int32_t i = 0; i < 2 + 4 * ShopListings - 2; i += 4) {
            const auto at = [&](std::size_t k) {
                return Text::TryParseLong(fields[2 + static_cast<std::size_t>(i) + k]);
            };
            const auto bag = at(0), slot = at(1), count = at(2), price = at(3);
            if (!bag || !slot || !count || !price) return {{"shop_end 0"}, {}};
            // A group of four zeros is an empty slot. It is skipped without moving later listings,
            // so these keep the slot numbers the client gave them.
            if (*bag == 0 && *slot == 0 && *count == 0 && *price == 0) continue;
            const auto held =
                bags ? bags->items.find({static_cast<std::int32_t>(*bag), static_cast<std::int32_t>(*slot)})
                     : std::map<GameInventory::SlotKey, GameInventory::Item>::const_iterator{};
            // One bad group refuses the whole shop. Testing `bags` first keeps the default
            // iterator made above from being compared.
            if (!bags || held == bags->items.end() || *bag > 2 || *count < 1 || *count > 99 ||
                *count > held->second.quantity || *price < 1 || *price > MaxPrice) {
                return {{"shop_end 0"}, {}};
            }
            // Item number and upgrade come from the bags rather than the packet. The item is not
            // set aside, so Buy has to check again that it is still there.
            shop.listings[i / 4] = Listing{static_cast<std::int32_t>(*bag),
                                           static_cast<std::int32_t>(*slot),
                                           held->second.vnum,
                                           static_cast<std::int32_t>(*count),
                                           held->second.upgrade,
                                           *price};
        }
        std::string name;
        // The name was split at its spaces, so the words are joined again with one space between
        // them.
        for (std::size_t k = 2 + 4 * ShopListings; k < fields.size(); ++k)
            name += (name.empty() ? "" : " ") + fields[k];
        if (shop.listings.empty() || name.empty()) return {{"shop_end 0"}, {}};
        shop.name = name;
        outcome.reply.push_back("pshopst 1");
        outcome.reply.push_back(Stock(player, shop));
        // The stock line is written before this move, and the announcement below uses `name`
        // because `shop` has been emptied.
        shops_[player] = std::move(shop);
        onMap(Text::Format("shop 1 {0} 1 0 {1}", player, name));
        return outcome;
    }
    // The erase inside the condition is what closes the shop; without one the packet goes
    // unanswered.
    if (header == "shopclose" && fields.size() == 1 && shops_.erase(player) > 0) {
        outcome.reply.push_back("pshopst 0");
        onMap(Text::Format("shop 1 {0} 0 0", player));
        return outcome;
    }
    // Stays empty unless the packet has the form "{header} 1 {owner}", and then `shop` is end() as
    // well.
    const auto owner = fields.size() > 2 && fields[1] == "1" ? Text::TryParseInt(fields[2]) : std::nullopt;
    const auto shop = owner ? shops_.find(*owner) : shops_.end();
    if (header == "npc_req" && fields.size() == 3 && shop != shops_.end()) {
        outcome.reply.push_back(Stock(*owner, shop->second));
    } else if (header == "buy" && fields.size() == 5 && owner) {
        const auto slot = Text::TryParseInt(fields[3]);
        const auto count = Text::TryParseInt(fields[4]);
        // Defaults turn unreadable numbers into ordinary refusals: slot -1 matches no listing, and
        // a count of 0 is an invalid quantity.
        auto [bought, sold] = Buy(inventory, player, *owner, slot.value_or(-1), count.value_or(0));
        outcome.reply = std::move(bought);
        for (std::string& line : sold) Send(outcome, player, *owner, std::move(line));
    }
    return outcome;
}

// Returns the buyer's lines first and the owner's second. The refusals for listing, count, stock
// and gold all come before any goods change hands; on a refusal the owner hears nothing.
std::pair<std::vector<std::string>, std::vector<std::string>> GameTrades::Buy(GameInventory& inventory,
                                                                              std::int32_t buyer, std::int32_t owner,
                                                                              std::int32_t slot, std::int32_t count) {
    const auto shop = shops_.find(owner);
    // Points at the stored listing itself, so lowering its count further down changes the shop.
    const auto listing = shop == shops_.end() ? nullptr : [&]() -> Listing* {
        const auto found = shop->second.listings.find(slot);
        return found == shop->second.listings.end() ? nullptr : &found->second;
    }();
    if (!listing) return {{"s_memoi 1 SHOP_ITEM_NOT_FOUND"}, {}};
    if (count < 1 || count > listing->count) return {{"s_memoi 1 INVALID_QUANTITY"}, {}};
    const std::int64_t total = listing->price * count;
    bool held = false;
    // Changes nothing and only looks into the owner's bags, where the listed stack may have been
    // used, traded or replaced since the shop opened. The result leaves through `held`.
    auto sold = inventory.Transact(owner, [&](Bags& bags) -> std::optional<Slots> {
        const auto item = bags.items.find({listing->bag, listing->slot});
        held = item != bags.items.end() && item->second.vnum == listing->vnum && item->second.quantity >= count;
        return held ? std::optional<Slots>(Slots{}) : std::nullopt;
    });
    if (!held) return {{"s_memoi 1 SHOP_ITEM_NOT_FOUND"}, {}};
    auto paid = inventory.Transact(buyer, [&](Bags& bags) -> std::optional<Slots> {
        // Since total is at most the buyer's gold here, narrowing it to 32 bits on the next line
        // loses nothing.
        if (total > bags.gold) return std::nullopt;
        bags.gold -= static_cast<std::int32_t>(total);
        return Slots{};
    });
    if (!paid) return {{"s_memoi 1 NOT_ENOUGH_MONEY"}, {}};
    std::vector<std::string> bought = std::move(*paid);
    for (std::string& line : inventory.Give(buyer, listing->vnum, count)) bought.push_back(std::move(line));
    std::vector<std::string> told = *inventory.Transact(owner, [&](Bags& bags) -> std::optional<Slots> {
        auto item = bags.items.find({listing->bag, listing->slot});
        item->second.quantity -= count;
        if (item->second.quantity == 0) bags.items.erase(item);
        // The sum is made in 64 bits and capped at MaxPrice before it is narrowed, so it cannot
        // overflow.
        bags.gold = static_cast<std::int32_t>(std::min<std::int64_t>(bags.gold + total, MaxPrice));
        return Slots{{listing->bag, listing->slot}};
    });
    // Counts the full price, even where the owner's gold was capped.
    shop->second.takings += total;
    listing->count -= count;
    // After two of five pieces at 40 are sold from slot 0 of a new shop, this reads "sell_list 80
    // 0.0.3".
    told.push_back(Text::Format("sell_list {0} {1}.0.{2}", shop->second.takings, slot, listing->count));
    // Must come after the last use of `listing`, which points into the erased entry. A shop that
    // has sold everything stays open with an empty stock.
    if (listing->count == 0) shop->second.listings.erase(slot);
    // The buyer's view of the shop follows the sale: its stock as it now stands, then the confirmation.
    bought.push_back(Stock(owner, shop->second));
    bought.push_back("s_memoi 1 BUY_ITEM_VALIDE");
    return {std::move(bought), std::move(told)};
}

}  // namespace quorvel::testserver
