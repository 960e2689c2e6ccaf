/*
 * Runs one shared farm per family: residents that eat and breed, a fence that wears down and a
 * store of food. No timer drives it; Enter and Answer fetch or create the farm, bring it up to the
 * given time with Advance and only then act, so later steps see current values. Answer hands
 * recognised packets to Command and follows a success with a full snapshot. Farms are guarded by
 * one mutex, and costs in items or gold go through the player's inventory, with the farm changed
 * only once the inventory has agreed.
 */
#include "testserver/GameFarm.h"

#include <algorithm>
#include <cmath>

#include "mapgen/MapGenerator.h"
#include "platform/core/Crypto.h"
#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

using Slots = std::vector<GameInventory::SlotKey>;

// Where residents stand in the yard around the barn, in the order they arrive.
constexpr std::pair<std::int32_t, std::int32_t> Spots[GameFarm::Capacity] = {
    {9, 6}, {18, 6}, {10, 11}, {17, 11}, {8, 9}, {19, 9}, {11, 5}, {16, 5}, {8, 11}, {19, 11}};

std::string Word(bool value) {
    return value ? "true" : "false";
}

// Every stack of `vnum` in bags 1 and 2 that is not locked, in bag and slot order.
std::vector<GameInventory::SlotKey> StacksOf(const GameInventory::Bags& bags, std::int32_t vnum) {
    std::vector<GameInventory::SlotKey> stacks;
    for (const auto& [key, item] : bags.items) {
        if ((key.first == 1 || key.first == 2) && item.vnum == vnum && !bags.locks.contains(key)) {
            stacks.push_back(key);
        }
    }
    return stacks;
}

// Takes `count` of `vnum` from those stacks, into `changed`; false (bags untouched) when they hold less.
bool TakeFrom(GameInventory::Bags& bags, std::int32_t vnum, std::int32_t count, Slots& changed) {
    // The keys are collected up front, so erasing emptied stacks below does not disturb the loop
    // over them.
    const Slots stacks = StacksOf(bags, vnum);
    std::int32_t held = 0;
    for (const auto& key : stacks) held += bags.items.at(key).quantity;
    // Counting comes before taking, so a shortfall leaves this item's stacks as they were.
    if (held < count) return false;
    // Taking 5 from stacks of 3 and 4 empties and erases the first, then leaves 2 in the second.
    // Both keys are reported, the erased one too, since its slot has changed as well.
    for (const auto& key : stacks) {
        if (count == 0) break;
        GameInventory::Item& item = bags.items.at(key);
        const std::int32_t taken = std::min(count, item.quantity);
        item.quantity -= taken;
        count -= taken;
        if (item.quantity == 0) bags.items.erase(key);
        changed.push_back(key);
    }
    return true;
}

}  // namespace

// Built on the first call and shared by all farms, because the barn stands in the same place for
// each family.
const std::vector<GameMiniland::Furniture>& GameFarm::Pieces() {
    // The barn over 4 × 3 cells in the middle of the yard, its door facing the arrival.
    static const std::vector<GameMiniland::Furniture> pieces{{BarnSlot, Barn, 6, 12, 9, 4, 3, 0}};
    return pieces;
}

// Zero means that the item is no feed, and a deposit relies on that to refuse it. The value counts
// towards the farm's loyalty and the hours of food in the snapshot.
std::int32_t GameFarm::FeedValue(std::int32_t vnum) {
    if (vnum == 2077) return 2;
    if (vnum == 2078) return 3;
    if (vnum >= 2114 && vnum <= 2118) return 4;
    return 0;
}

// The returned reference points into the resident vector and may dangle after the next resident is
// added, so callers finish with it before then.
GameFarm::Resident& GameFarm::AddResident(std::int32_t family, Farm& farm, std::int32_t vnum, std::int32_t gender,
                                          std::int32_t loyalty, bool baby) {
    // The serial rises with each resident and is never turned back, so an id is not handed out
    // again after a resident has left.
    const auto digest = Crypto::Sha256(Text::Format("farm {0} {1}", family, ++farm.serial));
    Resident resident;
    resident.id = Text::Hex(std::span(digest).first(16));
    resident.vnum = vnum;
    resident.gender = gender;
    resident.loyalty = loyalty;
    resident.baby = baby;
    // The counter is shared by all farms, so two families' animals do not get the same entity
    // number.
    resident.entity = nextEntity_++;
    // The first free spot of the yard.
    for (const auto& spot : Spots) {
        // A departed resident's place is filled first: if the one at (18, 6) leaves, the next
        // arrival stands there. There are as many spots as the capacity, and a birth needs room
        // below it, so one is free.
        if (std::ranges::none_of(farm.residents,
                                 [&](const Resident& r) { return r.x == spot.first && r.y == spot.second; })) {
            resident.x = spot.first;
            resident.y = spot.second;
            break;
        }
    }
    return farm.residents.emplace_back(std::move(resident));
}

GameFarm::Farm& GameFarm::FarmOf(std::int32_t family, double now) {
    // Creates the farm only when the family has none; an existing one comes back unchanged,
    // without the starting stock.
    auto [at, made] = farms_.try_emplace(family);
    Farm& farm = at->second;
    if (made) {
        // A ram and a ewe ready to breed, and a hen still getting used to the family.
        AddResident(family, farm, Lamb, 0, 1000, false);
        AddResident(family, farm, Lamb, 1, 1000, false);
        // The hen is the last to be added, so the reference still holds while its values are set.
        Resident& hen = AddResident(family, farm, Hen, 1, 640, false);
        hen.hp = 80;
        hen.mp = 70;
        farm.structures[BarnSlot] = Structure{Barn, FullDurability, {}};
        // Each farm needs this entry, because Advance fetches the fence with at(), which throws
        // when it is absent.
        farm.structures[FenceSlot] = Structure{Fence, 6200, {{2001, 5}, {2002, 2}}};
        farm.food[0] = Food{2077, 12};
        // The first upkeep falls due a full period from now, so a new farm has nothing to catch up
        // on.
        farm.upkeepAt = now + UpkeepSeconds;
    }
    return farm;
}

std::vector<std::string> GameFarm::Advance(std::int32_t family, Farm& farm, double now) {
    // One pass per missed period, so a farm left alone for three periods is fed and worn three
    // times. A period that ends exactly now counts as due.
    while (farm.upkeepAt <= now) {
        farm.upkeepAt += UpkeepSeconds;
        for (Resident& resident : farm.residents) {
            // Looked up again for each resident, as the previous one may have used up the cell.
            // With 2 units left for 3 residents, the first two gain 50 loyalty and the third loses
            // 50.
            const auto food = farm.food.begin();
            if (food == farm.food.end()) {
                resident.loyalty = std::max(0, resident.loyalty - 50);
                continue;
            }
            resident.loyalty = std::min(1000, resident.loyalty + 50);
            farm.loyalty = std::min(100000, farm.loyalty + FeedValue(food->second.vnum));
            // An emptied cell has to go: the next resident would otherwise eat from a stock of
            // zero and push it below.
            if (--food->second.quantity == 0) farm.food.erase(food);
        }
        Structure& fence = farm.structures.at(FenceSlot);
        // Wear stops at 1, so a neglected fence never reaches zero: 6200 becomes 5900 after one
        // period.
        fence.durability = std::max(1, fence.durability - 300);
    }
    std::vector<std::string> born;
    // Goes by index because a birth may move the vector's contents, which would break an iterator.
    for (std::size_t i = 0; i < farm.residents.size(); ++i) {
        Resident& mother = farm.residents[i];
        // Only the partner of gender 1 is considered, so a pair is settled once and has one baby.
        if (mother.gender != 1 || mother.partner == "-" || mother.breedingUntil > now) continue;
        const auto father = std::ranges::find(farm.residents, mother.partner, &Resident::id);
        const std::int32_t vnum = mother.vnum;
        // The father may be missing from the list; the mother is then released alone and the birth
        // goes ahead.
        for (Resident* parent : {&mother, father == farm.residents.end() ? nullptr : &*father}) {
            if (!parent) continue;
            parent->partner = "-";
            parent->breedingUntil = 0;
            parent->loyalty = 800;
        }
        // With a full yard the pair is still released, but no baby is born.
        if (farm.residents.size() < Capacity) {
            // The serial is read before AddResident raises it. As it grows by one with each birth,
            // the babies of a farm alternate in gender.
            const Resident& baby = AddResident(family, farm, vnum, farm.serial % 2, 500, true);
            for (std::string& line : Presence(baby)) born.push_back(std::move(line));
        }
    }
    return born;
}

// The entity number ties the two lines together: the first makes the animal appear, the second
// gives its vitals.
std::vector<std::string> GameFarm::Presence(const Resident& resident) {
    WorldActor actor{2, resident.entity, resident.vnum, mapgen::FamilyMinilandMapId, resident.x, resident.y, 2, "-"};
    return {GameWorld::SpawnPacket(actor),
            Text::Format("farm_vitals {0} {1} {2} {3}", resident.entity, resident.hp, resident.mp, resident.loyalty)};
}

std::vector<std::string> GameFarm::Snapshot(const Member& member, const Farm& farm, bool open, double now) {
    // Rounds up and stops at zero, so 2.1 seconds left are shown as 3 and a time that has passed
    // as 0.
    const auto left = [now](double end) { return static_cast<std::int64_t>(std::max(0.0, std::ceil(end - now))); };
    std::vector<std::string> lines{Text::Format("farm_begin {0} {1} {2} {3} {4} 10 {5}", member.family, BarnSlot,
                                                Word(open), Word(member.manager), farm.residents.size(),
                                                std::min<std::int64_t>(3600, left(farm.upkeepAt)))};
    for (const Resident& r : farm.residents) {
        // A running countdown never goes below zero, so -1 can stand for a resident without a
        // partner.
        const std::string breeding = r.partner == "-" ? "-1" : std::to_string(left(r.breedingUntil));
        lines.push_back(Text::Format("farm_animal {0} {1} {2} {3} {4} {5} {6} - 0 0 {7} {8} {9}", r.id, r.vnum,
                                     r.gender, r.loyalty, r.hp, r.mp, Word(r.baby), breeding, r.partner, r.entity));
    }
    std::int32_t enclosure = 0;
    for (const auto& [slot, s] : farm.structures) {
        std::string materials;
        for (const auto& [vnum, quantity] : s.materials) {
            // Gives "2001:5,2002:2" for the fence; a structure without materials is written as "-"
            // to keep its field filled.
            materials += (materials.empty() ? "" : ",") + Text::Format("{0}:{1}", vnum, quantity);
        }
        lines.push_back(Text::Format("farm_structure {0} {1} {2} true {3}", slot, s.vnum, s.durability,
                                     materials.empty() ? "-" : materials));
        // The wear of the fence is the gap the residents could slip through.
        if (s.vnum == Fence) enclosure += FullDurability - s.durability;
    }
    std::int32_t hours = 0;
    for (const auto& [cell, food] : farm.food) {
        lines.push_back(
            Text::Format("farm_food {0} {1} {2} {3}", cell, food.vnum, food.quantity, FeedValue(food.vnum) * 10));
        // Twelve units of feed 2077 add 12 × 2 = 24 here, while their own line above shows 20, the
        // value times ten. The total is capped only when it is written.
        hours += food.quantity * FeedValue(food.vnum);
    }
    lines.push_back(Text::Format("farm_enclosure {0}", enclosure));
    lines.push_back(Text::Format("farm_end {0} {1}", farm.loyalty, std::min(hours, 5000)));
    return lines;
}

std::vector<std::string> GameFarm::Enter(const Member& member, double now) {
    const std::lock_guard lock(mutex_);
    Farm& farm = FarmOf(member.family, now);
    // The birth lines are dropped on purpose of order: newborns are residents by now, and the loop
    // below writes everyone's presence.
    Advance(member.family, farm, now);
    // Fields 2, 4, 5, 7 and 9: points, visits, all visits, access and the introduction.
    std::vector<std::string> lines{"mlinfo 0 0 0 0 0 0 0 0 Our^family^farm"};
    for (std::string& line : GameMiniland::FurniturePackets(Pieces())) lines.push_back(std::move(line));
    for (const Resident& resident : farm.residents) {
        for (std::string& line : Presence(resident)) lines.push_back(std::move(line));
    }
    for (std::string& line : Snapshot(member, farm, false, now)) lines.push_back(std::move(line));
    return lines;
}

std::optional<GameFarm::Farm> GameFarm::Of(std::int32_t family) const {
    // Neither creates the farm nor advances it, so the copy shows the state after the last Enter
    // or Answer.
    const std::lock_guard lock(mutex_);
    const auto found = farms_.find(family);
    return found == farms_.end() ? std::nullopt : std::optional(found->second);
}

std::optional<std::vector<std::string>> GameFarm::Answer(GameInventory& inventory, const Member& member,
                                                         const std::string& packet, double now) {
    const std::vector<std::string> fields = Text::SplitFields(packet);
    if (fields.empty()) return std::nullopt;
    const std::string& header = fields[0];
    // Decided before the farm is touched, so packets meant for others create no farm and come back
    // as no answer, which differs from an empty list of lines.
    const bool farmPacket = header == "farm" || header == "deposit" || header == "withdraw" || header == "repos" ||
                            (header == "u_i" && fields.size() == 5 && fields[1] == "2") ||
                            (header == "useobj" && fields.size() == 2 && fields[1] == std::to_string(BarnSlot));
    if (!farmPacket) return std::nullopt;
    const std::lock_guard lock(mutex_);
    Farm& farm = FarmOf(member.family, now);
    // Births found on the way lead the answer, whatever becomes of the packet itself.
    std::vector<std::string> lines = Advance(member.family, farm, now);
    if (header == "farm" && fields.size() == 2 && fields[1] == "close") return lines;
    // Using the barn changes nothing; the snapshot just carries the open flag as true, unlike
    // those sent after commands.
    if (header == "useobj") {
        for (std::string& line : Snapshot(member, farm, true, now)) lines.push_back(std::move(line));
        return lines;
    }
    // An empty list from Command is a success without lines of its own and still brings a
    // snapshot. Only a missing result counts as refused and is answered by "farm_ready" alone.
    if (auto changes = Command(inventory, member, farm, fields, now)) {
        for (std::string& line : *changes) lines.push_back(std::move(line));
        for (std::string& line : Snapshot(member, farm, false, now)) lines.push_back(std::move(line));
    } else {
        lines.push_back("farm_ready");
    }
    return lines;
}

std::optional<std::vector<std::string>> GameFarm::Command(GameInventory& inventory, const Member& member, Farm& farm,
                                                          const std::vector<std::string>& fields, double now) {
    // A field that is absent and one that is no number look the same to the callers, which refuse
    // both.
    const auto number = [&fields](std::size_t index) {
        return index < fields.size() ? Text::TryParseInt(fields[index]) : std::nullopt;
    };
    const auto cellOf = [&number](std::size_t index) {
        const auto cell = number(index);
        return cell && *cell >= 0 && *cell < FoodCells ? cell : std::nullopt;
    };
    const auto resident = [&farm](const std::string& id) {
        const auto found = std::ranges::find(farm.residents, id, &Resident::id);
        return found == farm.residents.end() ? nullptr : &*found;
    };
    const std::string& header = fields[0];
    if (header == "farm" && fields.size() == 2 && fields[1] == "refresh") return std::vector<std::string>{};
    if (header == "farm" && fields.size() == 4 && fields[1] == "breed" && member.manager) {
        Resident* first = resident(fields[2]);
        Resident* second = resident(fields[3]);
        // The two must be different residents of opposite gender, both able to breed. Nothing is
        // written until all of this holds, so a refusal leaves no half-made pair.
        if (!first || !second || first == second || !first->CanBreed() || !second->CanBreed() ||
            first->gender == second->gender) {
            return std::nullopt;
        }
        // Each holds the other's id, which Advance uses to find the father from the mother.
        first->partner = second->id;
        second->partner = first->id;
        first->breedingUntil = second->breedingUntil = now + BreedingSeconds;
        return std::vector<std::string>{};
    }
    if (header == "farm" && fields.size() == 4 && fields[1] == "repair") {
        const auto slot = number(2);
        const auto durability = number(3);
        const auto structure = slot ? farm.structures.find(*slot) : farm.structures.end();
        // The client names the durability it saw, and a mismatch is refused: if upkeep has worn
        // the fence from 6200 to 5900 meanwhile, the price has changed. A missing number never
        // matches, so it can be read below.
        if (structure == farm.structures.end() || durability != structure->second.durability ||
            *durability >= FullDurability || structure->second.materials.empty()) {
            return std::nullopt;
        }
        // Paid per ten points, rounded up: 1 missing point costs one RepairGold, 25 cost three and
        // 3800 cost 380.
        const std::int32_t gold = (FullDurability - *durability + 9) / 10 * RepairGold;
        auto lines = inventory.Transact(member.player, [&](GameInventory::Bags& bags) -> std::optional<Slots> {
            if (bags.gold < gold) return std::nullopt;
            // One material may already be taken when the next falls short, and TakeFrom undoes
            // only its own item, so the whole bags are put back from this copy.
            const GameInventory::Bags before = bags;
            Slots changed;
            for (const auto& [vnum, quantity] : structure->second.materials) {
                if (!TakeFrom(bags, vnum, quantity, changed)) {
                    bags = before;
                    return std::nullopt;
                }
            }
            bags.gold -= gold;
            return changed;
        });
        // The structure is mended only after the inventory has accepted the payment.
        if (lines) structure->second.durability = FullDurability;
        return lines;
    }
    if (header == "deposit" && fields.size() == 5 && cellOf(4)) {
        const auto bag = number(1), slot = number(2), count = number(3);
        const std::int32_t cell = *cellOf(4);
        if (!bag || !slot || !count || *count < 1 || (*bag != 1 && *bag != 2)) return std::nullopt;
        const auto there = farm.food.find(cell);
        std::optional<Food> moved;
        auto lines = inventory.Transact(member.player, [&](GameInventory::Bags& bags) -> std::optional<Slots> {
            const auto held = bags.items.find({*bag, *slot});
            if (held == bags.items.end() || bags.locks.contains({*bag, *slot}) || FeedValue(held->second.vnum) == 0 ||
                *count > held->second.quantity) {
                return std::nullopt;
            }
            // A cell holds one kind of feed, up to MaxFood: adding 5 to a cell of 12 needs the
            // same item and room for 17.
            if (there != farm.food.end() &&
                (there->second.vnum != held->second.vnum || there->second.quantity + *count > MaxFood)) {
                return std::nullopt;
            }
            if (there == farm.food.end() && *count > MaxFood) return std::nullopt;
            // Noted before the stack shrinks, because the entry may be erased two lines on and the
            // farm needs its item number afterwards.
            moved = Food{held->second.vnum, *count};
            held->second.quantity -= *count;
            if (held->second.quantity == 0) bags.items.erase(held);
            return Slots{{*bag, *slot}};
        });
        // An empty cell is created with zero and then raised, so new and filled cells share one
        // path: 0 + 5 gives 5, 12 + 5 gives 17.
        if (lines) farm.food.try_emplace(cell, Food{moved->vnum, 0}).first->second.quantity += moved->quantity;
        return lines;
    }
    // Everything below is for managers. Refreshing, repairing and depositing were handled above
    // and are open to every member, while breeding checks the right itself.
    if (!member.manager) return std::nullopt;
    if (header == "withdraw" && fields.size() == 3 && cellOf(1) && number(2)) {
        const auto there = farm.food.find(*cellOf(1));
        const std::int32_t count = *number(2);
        if (there == farm.food.end() || count < 1 || count > there->second.quantity) return std::nullopt;
        std::vector<std::string> lines = inventory.Give(member.player, there->second.vnum, count);
        // No lines means that the items were not handed over, so the cell keeps its food.
        if (lines.empty()) return std::nullopt;
        if ((there->second.quantity -= count) == 0) farm.food.erase(there);
        return lines;
    }
    if (header == "repos" && fields.size() == 4 && cellOf(1) && cellOf(3) && number(2)) {
        const std::int32_t from = *cellOf(1), to = *cellOf(3), count = *number(2);
        const auto source = farm.food.find(from);
        const auto target = farm.food.find(to);
        // Every condition is checked before either cell changes, so a refused move loses no food.
        // An empty target needs no limit check, as the count cannot exceed what the source holds.
        if (from == to || source == farm.food.end() || count < 1 || count > source->second.quantity ||
            (target != farm.food.end() &&
             (target->second.vnum != source->second.vnum || target->second.quantity + count > MaxFood))) {
            return std::nullopt;
        }
        farm.food.try_emplace(to, Food{source->second.vnum, 0}).first->second.quantity += count;
        // Moving all 12 units into an empty cell leaves 12 there and removes the source, which
        // keeps cells of zero out of the store.
        if ((source->second.quantity -= count) == 0) farm.food.erase(source);
        return std::vector<std::string>{};
    }
    if (header == "u_i" && number(2) && number(3) && number(4)) {
        // The resident is looked up before the item is spent, so a wrong entity number costs the
        // player nothing.
        const auto leaving = std::ranges::find(farm.residents, *number(2), &Resident::entity);
        if (leaving == farm.residents.end()) return std::nullopt;
        const GameInventory::SlotKey key{*number(3), *number(4)};
        auto lines = inventory.Transact(member.player, [&](GameInventory::Bags& bags) -> std::optional<Slots> {
            const auto held = bags.items.find(key);
            if (held == bags.items.end() || held->second.vnum != ReleaseItem || bags.locks.contains(key)) {
                return std::nullopt;
            }
            if (--held->second.quantity == 0) bags.items.erase(held);
            return Slots{key};
        });
        if (!lines) return std::nullopt;
        // A partner left behind is free again.
        for (Resident& other : farm.residents) {
            // Advance settles pairs from the mother's side only, so a father whose mate has left
            // would otherwise stay paired for good.
            if (other.partner == leaving->id) {
                other.partner = "-";
                other.breedingUntil = 0;
            }
        }
        // Written before the erase, which ends the iterator that the entity number is read from.
        lines->push_back(Text::Format("out 2 {0}", leaving->entity));
        farm.residents.erase(leaving);
        return lines;
    }
    // Unknown or malformed commands end here as refused, with nothing changed by the command.
    return std::nullopt;
}

}  // namespace quorvel::testserver
