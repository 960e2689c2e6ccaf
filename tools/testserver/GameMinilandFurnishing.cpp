/*
 * Runs the furnishing and production of each player's own miniland. What a player owns is read
 * from the bags on every request, while the home kept here per player holds only where pieces
 * stand, the visits, the access, the introduction and the state of the buildings; the bag slot
 * number ties the two together. Enter counts a visit and describes the whole home, and Answer then
 * takes the edits, handing what is left to the building requests. Buildings have no timer: their
 * output is caught up whenever one is asked about.
 */
#include "testserver/GameMinilandFurnishing.h"

#include <algorithm>
#include <numeric>

#include "catalogs/CatalogData.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

constexpr std::int32_t KilnModel = 4;
constexpr std::int32_t BenchModel = 5;
// Pairs of (item number, quantity) "mlo_pmg" carries; the unused ones are "0 0".
constexpr std::size_t ProductionPairs = 14;

bool IsBuilding(std::int32_t vnum) {
    return std::ranges::find(catalogs::ProductionBuildings(), vnum) != catalogs::ProductionBuildings().end();
}

// True below one fifth of the maximum. Multiplying instead of dividing avoids rounding: were the
// maximum 100, 19 would warn (95 < 100) and 20 would not.
bool Warning(std::int32_t durability) {
    return durability * 5 < GameMinilandFurnishing::MaxDurability;
}

// Storage limits this sum over the five tiers, not each tier by itself.
std::int32_t Stored(const std::array<std::int32_t, 5>& boxes) {
    return std::accumulate(boxes.begin(), boxes.end(), 0);
}

}  // namespace

// Fits and the packets both take the size from here, so the cells the server blocks and the
// footprint the client is told agree.
GameMinilandFurnishing::Shape GameMinilandFurnishing::ShapeOf(std::int32_t vnum) {
    if (IsBuilding(vnum)) return {2, 2, KilnModel};
    if (vnum == GameInventory::Bench) return {2, 1, BenchModel};
    return {};
}

// Bag keys are (pocket, slot), and pocket 3 holds the furniture. The result is a snapshot by slot,
// empty when the player has no bags, and does not follow later changes to them.
GameMinilandFurnishing::Pieces GameMinilandFurnishing::PiecesOf(const GameInventory& inventory, std::int32_t playerId) {
    Pieces pieces;
    if (const auto bags = inventory.Of(playerId)) {
        for (const auto& [key, item] : bags->items) {
            if (key.first == 3 && item.quantity > 0) pieces[key.second] = item.vnum;
        }
    }
    return pieces;
}

// The total of visits is made up from the player's own: 2 visits are sent with a total of 15.
std::string GameMinilandFurnishing::Info(const Home& home) {
    // Fields 2, 4, 5, 7 and 9: points, visits, all visits, access and the introduction.
    return Text::Format("mlinfo 0 {0} 0 {1} {2} 0 {3} 0 {4}", StartingPoints, home.visits, home.visits * 3 + 9,
                        home.access, home.intro);
}

// The home stores only anchors, so the caller supplies the vnum. A piece not placed is still
// listed, with a zero cell and its model hidden (the closing 1), which is also how a removal is
// told.
std::vector<std::string> GameMinilandFurnishing::PiecePackets(const Home& home, std::int32_t slot, std::int32_t vnum) {
    const Shape shape = ShapeOf(vnum);
    const auto at = home.placed.find(slot);
    if (at == home.placed.end()) {
        return {Text::Format("mlobjlst {0}.0.0.0.{1}.{2}.100.0.0", slot, shape.width, shape.height),
                Text::Format("mlmodel {0} 1", slot)};
    }
    const auto [x, y] = at->second;
    return {Text::Format("mlobjlst {0}.1.{1}.{2}.{3}.{4}.100.0.0", slot, x, y, shape.width, shape.height),
            Text::Format("mlmodel {0} 0 {1} {2} {3} {4} {5} 1000000 0 1 0 0", slot, shape.model, x, y, shape.width,
                         shape.height)};
}

std::vector<std::string> GameMinilandFurnishing::Enter(const GameWorld& world, const GameInventory& inventory,
                                                       std::int32_t playerId) {
    // Must be read before the next line, which creates the entry.
    const bool first = !homes_.contains(playerId);
    Home& home = homes_[playerId];
    const Pieces pieces = PiecesOf(inventory, playerId);
    if (first) {
        // Every building tries the same anchor, and Fits sees those placed before it, so at most
        // one gets the spot. The others wait for "addobj".
        for (const auto& [slot, vnum] : pieces) {
            const auto [x, y] = BuildingAnchor;
            if (IsBuilding(vnum) && Fits(world, home, pieces, slot, x, y)) home.placed[slot] = BuildingAnchor;
        }
    }
    // Counted before Info is built, so the line includes this arrival.
    ++home.visits;
    std::vector<std::string> lines{Info(home)};
    for (const auto& [slot, vnum] : pieces) {
        for (std::string& line : PiecePackets(home, slot, vnum)) lines.push_back(std::move(line));
    }
    return lines;
}

// Checks each cell of the footprint, which grows east and up from the anchor: a 2 by 2 piece at
// (10, 12) covers x 10 to 11 and y 11 to 12. The slot must be in `pieces`, as at() throws
// otherwise.
bool GameMinilandFurnishing::Fits(const GameWorld& world, const Home& home, const Pieces& pieces, std::int32_t slot,
                                  std::int32_t x, std::int32_t y) {
    const auto covers = [](Shape shape, std::pair<std::int32_t, std::int32_t> anchor, std::int32_t cx,
                           std::int32_t cy) {
        return cx >= anchor.first && cx < anchor.first + shape.width && cy <= anchor.second &&
               cy > anchor.second - shape.height;
    };
    const Shape shape = ShapeOf(pieces.at(slot));
    for (std::int32_t cy = y - shape.height + 1; cy <= y; ++cy) {
        for (std::int32_t cx = x; cx < x + shape.width; ++cx) {
            if (!world.Walkable(mapgen::MinilandMapId, cx, cy)) return false;
            // The piece's own old place does not block it, nor does an anchor whose item has left
            // the bags.
            for (const auto& [other, at] : home.placed) {
                const auto piece = pieces.find(other);
                if (other != slot && piece != pieces.end() && covers(ShapeOf(piece->second), at, cx, cy)) return false;
            }
        }
    }
    return true;
}

// Makes one box of the lowest tier for each full interval since madeAt. A negative madeAt means
// the clock has not started, so the first call only starts it.
void GameMinilandFurnishing::Produce(Building& building, double now) {
    if (building.madeAt < 0) building.madeAt = now;
    while (now - building.madeAt >= ProductionSeconds) {
        if (building.durability < WearPerBox || Stored(building.boxes) >= Storage) {
            // A broken or full building makes nothing, and starts over once it can.
            building.madeAt = now;
            return;
        }
        ++building.boxes[0];
        building.durability -= WearPerBox;
        // Moved on by one interval rather than set to now, so the remainder counts: after 2.5
        // intervals two boxes are made and half an interval is kept.
        building.madeAt += ProductionSeconds;
    }
}

std::string GameMinilandFurnishing::Durability(const Building& building, std::int32_t vnum) {
    return Text::Format("mlo_mg {0} {1} {2} {3} {4} {5}", vnum, StartingPoints, Warning(building.durability) ? 1 : 0,
                        Stored(building.boxes) >= Storage ? 1 : 0, building.durability, MaxDurability);
}

// Tiers are consecutive item numbers from FirstBox, and empty ones are skipped. Boxes {3, 0, 1, 0,
// 0} give FirstBox with 3, FirstBox + 2 with 1, then twelve "0 0" pairs, so the line keeps its
// length.
std::string GameMinilandFurnishing::Boxes(const Building& building, std::int32_t vnum) {
    std::string line = Text::Format("mlo_pmg {0} {1} {2} {3}", vnum, StartingPoints,
                                    Warning(building.durability) ? 1 : 0, Stored(building.boxes) >= Storage ? 1 : 0);
    std::size_t pairs = 0;
    for (std::size_t tier = 0; tier < building.boxes.size(); ++tier) {
        if (building.boxes[tier] <= 0) continue;
        line += Text::Format(" {0} {1}", FirstBox + static_cast<std::int32_t>(tier), building.boxes[tier]);
        ++pairs;
    }
    for (; pairs < ProductionPairs; ++pairs) line += " 0 0";
    return line;
}

std::vector<std::string> GameMinilandFurnishing::AnswerBuilding(const GameWorld& world, GameInventory& inventory,
                                                                std::int32_t playerId, Home& home, const Pieces& pieces,
                                                                const std::vector<std::string>& fields) {
    // Checking the field count here is what lets the later lines index the fields; both forms
    // carry the slot in fields[2].
    const bool use = fields.size() == 3 && fields[0] == "useobj";
    const bool action = (fields.size() == 4 || fields.size() == 5) && fields[0] == "mg";
    if (!use && !action) return {};
    const auto slot = Text::TryParseInt(fields[2]);  // "useobj {owner} {slot}", "mg {action} {slot} …"
    const auto piece = slot ? pieces.find(*slot) : pieces.end();
    if (piece == pieces.end() || !IsBuilding(piece->second) || !home.placed.contains(*slot)) return {};
    const std::int32_t vnum = piece->second;
    Building& building = home.buildings[*slot];
    // Caught up before anything is read, so the prices, counts and limits below are those of this
    // moment.
    Produce(building, world.Now());
    if (use) {
        return {Text::Format("mlo_info 1 {0} {1} {2} {3} 0 0 0 0 0 0 0 0 0 0 0 0 0", vnum, *slot, StartingPoints,
                             Warning(building.durability) ? 1 : 0)};
    }
    const auto kind = Text::TryParseInt(fields[1]);
    // A field that is no number compares unequal to vnum and is refused as well.
    if (Text::TryParseInt(fields[3]) != vnum || !kind) return {};
    if (fields.size() == 4) {
        if (*kind == 5) return {Durability(building, vnum)};
        if (*kind == 7) return {Boxes(building, vnum)};
        return {};
    }
    const auto argument = Text::TryParseLong(fields[4]);
    if (!argument) return {};
    if (*kind == 6) {
        // The client has to name the exact price. If the building wore down since the client last
        // saw it, the price has risen and the request is refused without payment. A building at
        // full durability costs 0 and is refused too.
        const std::int64_t cost = std::int64_t{catalogs::RepairGoldPerPoint} * (MaxDurability - building.durability);
        if (cost < 1 || *argument != cost) return {};
        auto paid = inventory.Transact(
            playerId, [cost](GameInventory::Bags& bags) -> std::optional<std::vector<GameInventory::SlotKey>> {
                if (bags.gold < cost) return std::nullopt;
                bags.gold -= static_cast<std::int32_t>(cost);
                return std::vector<GameInventory::SlotKey>{};
            });
        if (!paid) return {};
        // Only after the payment went through; a refusal above leaves the building as it was.
        building.durability = MaxDurability;
        paid->push_back(Durability(building, vnum));
        return std::move(*paid);
    }
    // Collects a whole tier at once; the argument is the tier's index, 0 to 4.
    if (*kind == 8) {
        if (*argument < 0 || *argument >= static_cast<std::int64_t>(building.boxes.size())) return {};
        std::int32_t& count = building.boxes[static_cast<std::size_t>(*argument)];
        if (count <= 0) return {};
        std::vector<std::string> lines =
            inventory.Give(playerId, FirstBox + static_cast<std::int32_t>(*argument), count);
        // An empty answer from Give counts as a refusal, and the boxes then stay in the building.
        if (lines.empty()) return {};
        count = 0;
        lines.push_back(Boxes(building, vnum));
        return lines;
    }
    // Decided before the coupon is taken, so none is spent on a building at full durability or
    // without room for another box.
    const bool mends = *argument == DurabilityCoupon && building.durability < MaxDurability;
    const bool rewards = *argument == RewardCoupon && Stored(building.boxes) < Storage;
    if (*kind != 9 || (!mends && !rewards)) return {};
    auto used =
        inventory.Transact(playerId,
                           [coupon = static_cast<std::int32_t>(*argument)](
                               GameInventory::Bags& bags) -> std::optional<std::vector<GameInventory::SlotKey>> {
                               // Takes one coupon from the first unlocked stack in pocket 1. The
                               // loop must end after the erase, and the key is returned even for
                               // an emptied slot so that the change is reported.
                               for (auto& [at, item] : bags.items) {
                                   if (at.first != 1 || item.vnum != coupon || bags.locks.contains(at)) continue;
                                   // A copy: erasing the slot frees the key the loop holds.
                                   const GameInventory::SlotKey key = at;
                                   if (--item.quantity <= 0) bags.items.erase(key);
                                   return std::vector<GameInventory::SlotKey>{key};
                               }
                               return std::nullopt;
                           });
    if (!used) return {};
    if (mends) {
        building.durability = MaxDurability;
        used->push_back(Durability(building, vnum));
    } else {
        // A rewarded box costs no durability, unlike a produced one.
        ++building.boxes[RewardCouponTier];
        used->push_back(Boxes(building, vnum));
    }
    return std::move(*used);
}

std::vector<std::string> GameMinilandFurnishing::Answer(const GameWorld& world, GameInventory& inventory,
                                                        std::int32_t playerId, const std::string& packet) {
    const auto at = world.Find(1, playerId);
    if (!at || at->mapId != mapgen::MinilandMapId) return {};
    const std::vector<std::string> fields = Text::SplitFields(packet);
    // Enter should have run first: this creates a missing home, and Enter would then no longer
    // count as the first and place no building.
    Home& home = homes_[playerId];
    const Pieces pieces = PiecesOf(inventory, playerId);
    const auto ownSlot = [&pieces](const std::string& field) -> std::optional<std::int32_t> {
        const auto slot = Text::TryParseInt(field);
        if (!slot || !pieces.contains(*slot)) return std::nullopt;
        return slot;
    };
    // A piece already standing is refused, so moving one takes "rmvobj" first.
    if (fields.size() == 4 && fields[0] == "addobj") {
        const auto slot = ownSlot(fields[1]);
        const auto x = Text::TryParseInt(fields[2]), y = Text::TryParseInt(fields[3]);
        if (!slot || !x || !y || home.placed.contains(*slot) || !Fits(world, home, pieces, *slot, *x, *y)) return {};
        home.placed[*slot] = {*x, *y};
        return PiecePackets(home, *slot, pieces.at(*slot));
    }
    if (fields.size() == 2 && fields[0] == "rmvobj") {
        const auto slot = ownSlot(fields[1]);
        // Only the anchor goes. The entry in home.buildings stays, so boxes and wear are still
        // there when the piece is placed again.
        if (!slot || !home.placed.erase(*slot)) return {};
        return PiecePackets(home, *slot, pieces.at(*slot));
    }
    if (fields.size() >= 2 && fields[0] == "mledit" && fields[1] == "1") {
        // A missing text clears the introduction; fields after the third are ignored.
        home.intro = fields.size() >= 3 ? fields[2] : "";
        return {"mlintro " + home.intro};
    }
    if (fields.size() == 3 && fields[0] == "mledit" && fields[1] == "2") {
        const auto access = Text::TryParseInt(fields[2]);
        if (!access || *access < 0 || *access > 2) return {};
        home.access = *access;
        return {Info(home)};
    }
    return AnswerBuilding(world, inventory, playerId, home, pieces, fields);
}

}  // namespace quorvel::testserver
