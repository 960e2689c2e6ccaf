/*
 * Keeps numbered storage cells for accounts and for families, and moves items between them and a
 * character's bags. Opening a warehouse records which store the player uses, and later packets act
 * on that store until another opening replaces the record. Answer takes each packet under the lock
 * and hands store changes to Change, which edits the cells and the bags and reports what moved.
 * For a family store, Answer then stamps that movement and appends it to the family's history,
 * which is read back page by page, newest first.
 */
#include "testserver/GameWarehouses.h"

#include <ctime>

#include "platform/core/Text.h"

namespace quorvel::testserver {

namespace {

using Slots = std::vector<GameInventory::SlotKey>;

// gmtime_r fills the caller's own struct, so threads share no static buffer. 0 gives
// "1970-01-01T00:00:00Z".
std::string UtcTime(std::int64_t unixSeconds) {
    const auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

std::string GameWarehouses::Token(const Cells& cells, std::int32_t cell) {
    const auto found = cells.find(cell);
    if (found == cells.end()) return Text::Format("{0}.-1.0.0.0", cell);
    const Stored& stored = found->second;
    if (stored.bag == 0) return Text::Format("{0}.{1}.0.1.0.{2}.0", cell, stored.item.vnum, stored.item.upgrade);
    return Text::Format("{0}.{1}.{2}.{3}.0", cell, stored.item.vnum, stored.bag, stored.item.quantity);
}

std::string GameWarehouses::StockLine(const Cells& cells, std::int32_t capacity) {
    std::string line = Text::Format("stash_all {0}", capacity);
    for (const auto& [cell, stored] : cells) line += " " + Token(cells, cell);
    return line;
}

std::string GameWarehouses::Open(std::int32_t player, std::int32_t account) {
    const std::lock_guard lock(mutex_);
    opened_[player] = {false, account};
    // Indexing creates an empty store on the first opening, so an unknown account gets a line with
    // the capacity and no cells.
    return StockLine(accounts_[account], Capacity);
}

std::string GameWarehouses::OpenFamily(std::int32_t player, std::int32_t family) {
    const std::lock_guard lock(mutex_);
    opened_[player] = {true, family};
    return StockLine(families_[family], FamilyCapacity);
}

std::string GameWarehouses::HistoryPageOf(std::int32_t family, std::uint64_t cursor) const {
    const std::lock_guard lock(mutex_);
    return HistoryPageLocked(family, cursor);
}

// The caller holds mutex_: the page keeps pointers into the history, which a new movement could
// relocate. Cursor 0 starts at the newest movement; another cursor lists those with smaller ids.
std::string GameWarehouses::HistoryPageLocked(std::int32_t family, std::uint64_t cursor) const {
    std::vector<const Movement*> page;
    std::uint64_t next = 0;
    if (const auto found = histories_.find(family); found != histories_.end()) {
        for (auto at = found->second.rbegin(); at != found->second.rend(); ++at) {
            if (cursor != 0 && at->id >= cursor) continue;
            if (page.size() == HistoryPage) {
                // Set once a further, older movement turns up, so next stays 0 on the last page.
                // With a page size of P and ids 1 to P+2, the first page ends at id 3 and gives
                // next 3; cursor 3 then lists 2 and 1.
                next = page.back()->id;
                break;
            }
            page.push_back(&*at);
        }
    }
    std::string line = Text::Format("fwhist {0} {1} {2}", FamilyKeeper, cursor, next);
    for (const Movement* movement : page) {
        // The name is escaped because spaces separate the entries and "|" their fields.
        line += Text::Format(" {0}|{1}|{2}|{3}|{4}|{5}|{6}", UtcTime(movement->time), Text::UrlEscape(movement->name),
                             movement->deposited ? "deposit" : "withdraw", movement->item.vnum, movement->item.quantity,
                             movement->item.rarity, movement->item.upgrade);
    }
    return line;
}

GameWarehouses::Cells GameWarehouses::Of(std::int32_t account) const {
    const std::lock_guard lock(mutex_);
    const auto found = accounts_.find(account);
    return found == accounts_.end() ? Cells{} : found->second;
}

GameWarehouses::Cells GameWarehouses::OfFamily(std::int32_t family) const {
    const std::lock_guard lock(mutex_);
    const auto found = families_.find(family);
    return found == families_.end() ? Cells{} : found->second;
}

std::map<std::int32_t, GameWarehouses::Cells> GameWarehouses::Accounts() const {
    const std::lock_guard lock(mutex_);
    std::map<std::int32_t, Cells> kept;
    for (const auto& [account, cells] : accounts_) {
        // Opening a warehouse leaves an empty entry behind, which is not worth keeping.
        if (!cells.empty()) kept.emplace(account, cells);
    }
    return kept;
}

// Replaces every account's cells; family stores, their histories and the record of open warehouses
// stay as they are.
void GameWarehouses::Restore(std::map<std::int32_t, Cells> accounts) {
    const std::lock_guard lock(mutex_);
    accounts_ = std::move(accounts);
}

std::vector<std::string> GameWarehouses::Answer(GameInventory& inventory, const Actor& actor, const std::string& packet,
                                                std::int64_t now) {
    const std::vector<std::string> fields = Text::SplitFields(packet);
    if (fields.empty()) return {};
    const std::lock_guard lock(mutex_);
    if (fields[0] == "fwhist" && fields.size() == 3) {
        const auto keeper = Text::TryParseInt(fields[1]);
        const auto cursor = Text::TryParseULong(fields[2]);
        // A keeper that did not parse is an empty optional, which is unequal to FamilyKeeper and
        // so is refused too. History needs a family but no open warehouse.
        if (!actor.family || keeper != FamilyKeeper || !cursor) return {"fwhist_error"};
        return {HistoryPageLocked(*actor.family, *cursor)};
    }
    const auto open = opened_.find(actor.player);
    if (open == opened_.end()) return {};
    const bool family = open->second.family;
    Cells& cells = (family ? families_ : accounts_)[open->second.owner];
    std::optional<Movement> moved;
    std::vector<std::string> lines =
        Change(inventory, actor.player, cells, family ? FamilyCapacity : Capacity, fields, moved);
    if (family && moved) {
        // Ids come from one counter for all families, so a family's ids rise but may have gaps.
        // They must not be 0, which means "from the newest" as a cursor.
        moved->id = nextMovement_++;
        moved->time = now;
        moved->name = actor.name;
        histories_[open->second.owner].push_back(std::move(*moved));
    }
    return lines;
}

// Runs under Answer's lock. A refused or unknown request returns no lines and leaves moved empty;
// a repos also leaves it empty, so shifting items within the store makes no history.
std::vector<std::string> GameWarehouses::Change(GameInventory& inventory, std::int32_t player, Cells& cells,
                                                std::int32_t capacity, const std::vector<std::string>& fields,
                                                std::optional<Movement>& moved) {
    const auto number = [&fields](std::size_t index) {
        return index < fields.size() ? Text::TryParseInt(fields[index]) : std::nullopt;
    };
    const auto inRange = [capacity](std::optional<std::int32_t> cell) {
        return cell && *cell >= 0 && *cell < capacity;
    };
    if (fields[0] == "deposit" && fields.size() == 5 && inRange(number(4))) {
        const auto bag = number(1), slot = number(2), count = number(3);
        const std::int32_t cell = *number(4);
        if (!bag || !slot || !count || *count < 1) return {};
        std::optional<Stored> taken;
        // Every refusal comes before the first edit, so a refused deposit leaves the bags
        // untouched. The cells are changed after the transaction has succeeded.
        auto lines = inventory.Transact(player, [&](GameInventory::Bags& bags) -> std::optional<Slots> {
            const auto held = bags.items.find({*bag, *slot});
            if (held == bags.items.end() || *bag > 2 || bags.locks.contains({*bag, *slot}) ||
                *count > held->second.quantity || (*bag == 0 && *count != 1)) {
                return std::nullopt;
            }
            const auto there = cells.find(cell);
            // A filled cell takes more of the same vnum, but equipment needs an empty cell.
            if (there != cells.end() && (*bag == 0 || there->second.item.vnum != held->second.vnum)) {
                return std::nullopt;
            }
            // Copied before the slot shrinks, since erasing it ends held. Depositing 4 of 10 takes
            // 4 and leaves 6; depositing 10 frees the slot.
            taken = Stored{*bag, held->second};
            taken->item.quantity = *count;
            held->second.quantity -= *count;
            if (held->second.quantity == 0) bags.items.erase(held);
            return Slots{{*bag, *slot}};
        });
        if (!lines) return {};
        // A new cell starts at quantity 0, so the addition below serves both cases: 0 + 4 gives 4,
        // and a cell of 7 becomes 11.
        auto [at, added] =
            cells.try_emplace(cell, Stored{taken->bag, {taken->item.vnum, 0, taken->item.rarity, taken->item.upgrade}});
        at->second.item.quantity += taken->item.quantity;
        lines->push_back("stash " + Token(cells, cell));
        moved.emplace();
        moved->item = taken->item;
        return *lines;
    }
    if (fields[0] == "withdraw" && fields.size() == 3 && inRange(number(1)) && number(2)) {
        const std::int32_t cell = *number(1);
        const std::int32_t count = *number(2);
        const auto there = cells.find(cell);
        if (there == cells.end() || count < 1 || count > there->second.item.quantity) return {};
        // The bags are filled first; no lines back means the cell must keep its items.
        std::vector<std::string> lines = inventory.Give(player, there->second.item.vnum, count);
        if (lines.empty()) return {};
        moved.emplace();
        moved->deposited = false;
        // Copied before the cell can be erased, with the quantity then cut to what was withdrawn.
        moved->item = there->second.item;
        moved->item.quantity = count;
        there->second.item.quantity -= count;
        if (there->second.item.quantity == 0) cells.erase(there);
        lines.push_back("stash " + Token(cells, cell));
        return lines;
    }
    if (fields[0] == "repos" && fields.size() == 4 && inRange(number(1)) && inRange(number(3)) && number(2)) {
        const std::int32_t from = *number(1);
        const std::int32_t count = *number(2);
        const std::int32_t to = *number(3);
        const auto source = cells.find(from);
        const auto target = cells.find(to);
        if (from == to || source == cells.end() || count < 1 || count > source->second.item.quantity ||
            (target != cells.end() &&
             (source->second.bag == 0 || target->second.item.vnum != source->second.item.vnum))) {
            return {};
        }
        // Moving 4 of 10 from cell 2 to an empty cell 5 leaves 6 and 4. Moving all 10 erases cell
        // 2, and its token then tells the client it is empty.
        Stored part = source->second;
        part.item.quantity = count;
        if (target == cells.end()) {
            cells[to] = part;
        } else {
            target->second.item.quantity += count;
        }
        source->second.item.quantity -= count;
        if (source->second.item.quantity == 0) cells.erase(source);
        return {"stash " + Token(cells, from), "stash " + Token(cells, to)};
    }
    return {};
}

}  // namespace quorvel::testserver
