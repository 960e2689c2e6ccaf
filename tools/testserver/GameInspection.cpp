/*
 * Turns a character's questions about items, creatures and the specialist card into reply lines,
 * mixing catalog data with numbers computed from price or level. Answer picks the branch by packet
 * header and field count, reads bags through the inventory and leaves the wording to ItemReply,
 * CreatureReply and CardReply. Card points are the only state kept here; they sit in a map under
 * this class's own mutex, which PointsOf and Allocate take themselves, so neither may be called
 * with it held. A packet that matches no branch yields an empty list.
 */
#include "testserver/GameInspection.h"

#include <numeric>

#include "catalogs/CatalogData.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

// Scans the catalog and returns the first match, or null for an unknown number; the pointer refers
// to the catalog's own entry, not to a copy.
const catalogs::ItemData* FindItem(std::int32_t vnum) {
    for (const catalogs::ItemData& item : catalogs::Items()) {
        if (item.vnum == vnum) return &item;
    }
    return nullptr;
}

// Where the catalog says an item is worn (1-based equipment slots).
enum Worn {
    Primary = 1,
    Armour = 2,
    Hat = 3,
    Gloves = 4,
    Boots = 5,
    Secondary = 6,
    Necklace = 7,
    Ring = 8,
    Bracelet = 9,
    Mask = 10,
    Fairy = 11,
    Amulet = 12,
    Card = 13,
    Costume = 14,
    CostumeHat = 15,
    Skin = 16
};

// The element numbers of the detail replies, from the catalog's element icons 17100 (none) to 17104 (dark).
std::int32_t ElementOf(std::int32_t icon) {
    // Icon 17102 gives 2; 17100 and anything outside the range give 0, so an unexpected icon reads
    // as no element.
    return icon > 17100 && icon <= 17104 ? icon - 17100 : 0;
}

}  // namespace

std::optional<std::string> GameInspection::ItemReply(std::int32_t vnum, std::int32_t rarity, std::int32_t upgrade) {
    const catalogs::ItemData* item = FindItem(vnum);
    // Integer division, so the level rises by one per ten of price: 250 gives 26, and a weapon
    // then shows 36, 70 and 46 for the three values after the level.
    if (!item) return std::nullopt;
    // Numbers grow with the item's price, so that better items read better.
    const std::int32_t level = 1 + item->npcSalePrice / 10;
    const std::int32_t price = item->npcSalePrice;
    switch (item->equipmentSlot) {
        case Primary:
        case Secondary:
            return Text::Format("e_info {0} {1} {2} {3} 0 {4} {5} {6} {7} 4 150 {8} {9} {10} 0 0 0 0",
                                item->equipmentSlot == Primary ? 0 : 1, vnum, rarity, upgrade, level, 10 + level,
                                18 + 2 * level, 20 + level, item->type == 0 && item->visualSelector == 2 ? 80 : 0,
                                item->type == 0 && item->visualSelector == 2 ? 100 : 0, price);
        case Armour:
            return Text::Format("e_info 2 {0} {1} {2} 0 {3} {4} {5} {6} {7} {8} 0 0 0 0", vnum, rarity, upgrade, level,
                                12 + level, 10 + level, 8 + level, 5 + level, price);
        case Hat:
        case Gloves:
        case Boots:
        case Mask:
            return Text::Format("e_info 3 {0} {1} {2} {3} {4} {5} 2 3 4 5 {6} 0 0 0", vnum, level, 4 + level, 3 + level,
                                2 + level, 1 + level, price);
        case Necklace:
        case Ring:
        case Bracelet:
            // Jewelry holds one Cellon of the first kind, of two slots.
            return Text::Format("e_info 4 {0} {1} 3 2 1 {2} 0 1 120", vnum, level, price);
        case Fairy:
            return Text::Format("e_info 4 {0} 1 35 0 0 0 0 0", vnum);
        case Amulet:
            return Text::Format("e_info 4 {0} {1} 60 100 0 {2}", vnum, level, price);
        case Costume:
        case CostumeHat:
            return Text::Format("e_info 7 {0} 0", vnum);
        // Slots without a case of their own land here, Card and Skin among them. Answer sends a
        // card to CardReply before it gets this far.
        default:
            return Text::Format("e_info 8 {0}", vnum);
    }
}

std::optional<std::string> GameInspection::CreatureReply(std::int32_t vnum) {
    for (const catalogs::MonsterData& monster : catalogs::Monsters()) {
        if (monster.vnum != vnum) continue;
        // The level drives nearly all the numbers: level 10 gives 30, 50, 20, 20, 10, 20, 10, 10
        // and, near the end, 460 and 100.
        const std::int32_t l = monster.level;
        return Text::Format(
            "e_info 10 {0} {1} {2} {3} {4} 0 {5} {6} {7} 3 150 0 {8} {9} {10} {11} {12} 5 0 0 0 {13} {14} -1 0", vnum,
            l, ElementOf(monster.elementIcon), monster.basicAttackRange > 1 ? 1 : 0,
            ElementOf(monster.elementIcon) ? 20 : 0, 3 * l, 5 * l, 10 + l, 2 * l, l, 2 * l, l, l, 40 * l + 60, 10 * l);
    }
    return std::nullopt;
}

std::string GameInspection::CardReply(std::int32_t playerId, std::int32_t vnum, bool held) const {
    const catalogs::ItemData* card = FindItem(vnum);
    // The catalog value counts from 1 and the reply from 0; an unknown card, or one with no
    // positive value, falls back to 0.
    const std::int32_t morph = card && card->visualSelector > 0 ? card->visualSelector - 1 : 0;
    const std::int32_t id = CardId(playerId);
    // Level, job and reputation required, damage, the critical three, the defenses, SP per second, the
    // resistances, the experience, the skills (the blade and the thrust), then the id again.
    std::string line =
        Text::Format("slinfo 0 {0} {1} 12 15 0 40 30 4 150 20 18 16 3 0 0 0 0 240 1000 1.6 {0}", id, morph);
    // The line so far has 23 fields. A card that isn't held gets one more, for 24; a held one gets
    // the unspent points and four branches, for 28.
    if (!held) return line + " 0";
    const CardPoints points = PointsOf(playerId);
    return line + Text::Format(" {0} {1} {2} {3} {4}", points.unspent, points.branches[0], points.branches[1],
                               points.branches[2], points.branches[3]);
}

GameInspection::CardPoints GameInspection::PointsOf(std::int32_t playerId) const {
    const std::lock_guard lock(mutex_);
    const auto found = points_.find(playerId);
    // A player without an entry reads as having the default points, and no entry is created by
    // asking.
    return found == points_.end() ? CardPoints{} : found->second;
}

// Spends points all or nothing: the sums are made on a copy, which is stored only after every
// branch and the total have passed. Fields 3 to 6 are read without a size check, so the caller
// must have seen seven fields.
void GameInspection::Allocate(std::int32_t playerId, const std::vector<std::string>& fields) {
    const std::lock_guard lock(mutex_);
    CardPoints next = points_[playerId];
    std::int32_t spent = 0;
    for (std::size_t b = 0; b < next.branches.size(); ++b) {
        const auto adding = Text::TryParseInt(fields[3 + b]);
        if (!adding || *adding < 0 || next.branches[b] + *adding > PointCap) return;
        next.branches[b] += *adding;
        spent += *adding;
    }
    // From the default 40, adding 10 5 0 0 leaves 25 unspent. Spending nothing, or more than is
    // left, changes nothing.
    if (spent == 0 || spent > next.unspent) return;
    next.unspent -= spent;
    points_[playerId] = next;
}

std::vector<std::string> GameInspection::Answer(std::int32_t playerId, const std::string& packet) {
    const auto fields = Text::SplitFields(packet);
    const auto number = [&](std::size_t index) {
        return index < fields.size() ? Text::TryParseInt(fields[index]) : std::nullopt;
    };
    // Shared by the three item questions. The flag tells a card the character holds from one
    // merely looked up in the catalog, which is shown without points.
    const auto reply = [&](std::int32_t vnum, std::int32_t rarity, std::int32_t upgrade,
                           bool held) -> std::vector<std::string> {
        const catalogs::ItemData* item = FindItem(vnum);
        if (item && item->equipmentSlot == Card) return {CardReply(playerId, vnum, held)};
        const auto line = ItemReply(vnum, rarity, upgrade);
        return line ? std::vector<std::string>{*line} : std::vector<std::string>{};
    };
    const std::string& header = fields[0];
    if (header == "eqinfo" && fields.size() == 3) {
        const auto kind = number(1), at = number(2);
        // A copy of the bags, so the lookups below need no lock. It is empty for a player whose
        // bags were never created, and then only the catalog question can be answered.
        const auto bags = inventory_.Of(playerId);
        if (!kind || !at) return {};
        if (*kind == 0 && bags) {
            // The packet counts equipment slots from 0 and the worn map from 1, so "eqinfo 0 0"
            // looks up place 1.
            const auto worn = bags->worn.find(*at + 1);
            if (worn != bags->worn.end())
                return reply(worn->second.vnum, worn->second.rarity, worn->second.upgrade, true);
        } else if (*kind == 1 && bags) {
            const auto item = bags->items.find({0, *at});
            if (item != bags->items.end())
                return reply(item->second.vnum, item->second.rarity, item->second.upgrade, true);
        } else if (*kind == 2) {
            // Here the second number is an item number, not a slot, so neither bags nor ownership
            // matter.
            return reply(*at, 0, 0, false);
        }
        return {};
    }
    // A monster or NPC by number; companions are answered from their sheets (GameCompanions).
    if ((header == "bestiary_info" && fields.size() == 2) ||
        (header == "req_info" && fields.size() == 3 && fields[1] == "5")) {
        const auto vnum = number(header == "bestiary_info" ? 1 : 2);
        const auto line = vnum ? CreatureReply(*vnum) : std::nullopt;
        return line ? std::vector<std::string>{*line} : std::vector<std::string>{};
    }
    // A field that isn't a number gives an empty optional, which never equals the card id; player
    // 7 has to name card 5007.
    if (header == "sl" && fields.size() == 7 && fields[1] == "10" && number(2) == CardId(playerId)) {
        // Refused or not, the answer is the card as the server keeps it.
        Allocate(playerId, fields);
        return {CardReply(playerId, GameInventory::Card, true)};
    }
    if (header == "sl" && fields.size() == 3 && fields[1] == "11" && number(2) == CardId(playerId)) {
        const auto bags = inventory_.Of(playerId);
        if (!bags) return {};
        for (const auto& [key, item] : bags->items) {
            // The first potion in the map's order is offered, and its slot goes into the question
            // so that the answer names it again.
            if (key.first == 1 && item.vnum == GameInventory::ResetPotion) {
                return {Text::Format("qnai #u_i^1^{0}^1^{1}^{2} ITEM_USE_CONFIRMATION {2}", playerId, key.second,
                                     GameInventory::ResetPotion)};
            }
        }
        return {};
    }
    if (header.starts_with("#u_i^") && fields.size() == 1) {
        const auto tokens = Text::Split(header, '^');
        // For player 7 and slot 5 the six tokens are "#u_i", 1, 7, 1, 5 and the potion's number.
        // That last token tells this answer from the box answer in GameInventory, which ends in 1.
        if (tokens.size() != 6 || Text::TryParseInt(tokens[2]) != playerId || tokens[3] != "1" ||
            Text::TryParseInt(tokens[5]) != GameInventory::ResetPotion) {
            return {};
        }
        const auto slot = Text::TryParseInt(tokens[4]);
        // The inventory checks that the slot still holds the potion and removes it in one locked
        // step; the points are given back only if that worked.
        const auto used = slot ? inventory_.UseOne(playerId, 1, *slot, GameInventory::ResetPotion) : std::nullopt;
        if (!used) return {};
        {
            // The block releases the mutex before CardReply, which locks it again through
            // PointsOf; a std::mutex can't be locked twice by one thread.
            const std::lock_guard lock(mutex_);
            CardPoints& points = points_[playerId];
            // Add the branches up before clearing them: 25 unspent with 10 and 5 spent becomes 40
            // again.
            points.unspent += std::accumulate(points.branches.begin(), points.branches.end(), 0);
            points.branches = {};
        }
        return {*used, CardReply(playerId, GameInventory::Card, true)};
    }
    return {};
}

}  // namespace quorvel::testserver
