#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testserver/GameInventory.h"

namespace quorvel::testserver {

// The warehouses the stand-in keeps against the characters' bags (GameInventory): one of Capacity cells per game
// account, which every character of the account opens (kept across runs through the world store), and one of
// FamilyCapacity cells per family (kept while the stand-in runs, as the families are), whose deposits and
// withdrawals are recorded with the member's name, newest first.
// A warehouse is opened with "stash_all {capacity} {tokens}" (Open, OpenFamily); the requests then go to the one
// the character opened last:
//   "deposit {bag} {slot} {count} {cell}" -> the bag's change ("ivn") and "stash {token}" of the cell (the cell
//                                           empty or holding the same stack item);
//   "withdraw {cell} {count}"            -> the item given back to the bags ("ivn") and "stash {token}";
//   "repos {from} {count} {to}"          -> the stack moved to an empty cell or onto the same item, a "stash" per
//                                           cell.
// A token is "{cell}.{vnum}.{bag}.{count}.0" for stacks, "{cell}.{vnum}.0.1.0.{upgrade}.0" for equipment and
// "{cell}.-1.0.0.0" for an empty cell. A member of a family asks for its history with "fwhist {FamilyKeeper}
// {cursor}" and gets "fwhist {FamilyKeeper} {cursor} {next} {movements}": at most HistoryPage movements older
// than the cursor (0 for the newest), each "{time}|{name}|deposit or withdraw|{vnum}|{quantity}|{rarity}|
// {upgrade}" with the time as "yyyy-MM-ddTHH:mm:ssZ", and the cursor of the next older page (0 when there is
// none); anyone else gets "fwhist_error". Anything else, or a refused request, is not answered. Safe to call
// from the server's connection threads.
class GameWarehouses {
public:
    static constexpr std::int32_t Capacity = 24;
    static constexpr std::int32_t FamilyCapacity = 48;
    static constexpr std::int32_t HistoryPage = 12;
    // The keeper of the family warehouse, whose id the history pages carry.
    static constexpr std::int32_t FamilyKeeper = 9301;

    struct Stored {
        std::int32_t bag = 0;  // the bag it came from, which is its item type
        GameInventory::Item item;
        bool operator==(const Stored&) const = default;
    };
    using Cells = std::map<std::int32_t, Stored>;
    // Who did what in a family warehouse; `id` orders them and is the cursor of the page after it.
    struct Movement {
        std::uint64_t id = 0;
        std::int64_t time = 0;  // Unix seconds
        std::string name;
        bool deposited = true;
        GameInventory::Item item;
    };
    // The character doing something, as the lobby knows it.
    struct Actor {
        std::int32_t player = 0;
        std::int32_t account = 0;  // its game account
        std::optional<std::int32_t> family;
        std::string name;
    };

    // The game account's warehouse, opened for `player`.
    std::string Open(std::int32_t player, std::int32_t account);
    // The family's warehouse, opened for `player`.
    std::string OpenFamily(std::int32_t player, std::int32_t family);
    // A page of the family's history, as a server sends it: the newest for cursor 0.
    std::string HistoryPageOf(std::int32_t family, std::uint64_t cursor) const;
    // `now` is the Unix time a family movement is stamped with.
    std::vector<std::string> Answer(GameInventory& inventory, const Actor& actor, const std::string& packet,
                                    std::int64_t now);

    // What tests look at, and what the world store keeps.
    Cells Of(std::int32_t account) const;
    Cells OfFamily(std::int32_t family) const;
    std::map<std::int32_t, Cells> Accounts() const;
    // Puts stored warehouses back (a run's start).
    void Restore(std::map<std::int32_t, Cells> accounts);

private:
    // A warehouse as a character opened it: its family's or its account's.
    struct Opened {
        bool family = false;
        std::int32_t owner = 0;
    };

    static std::string Token(const Cells& cells, std::int32_t cell);
    static std::string StockLine(const Cells& cells, std::int32_t capacity);
    std::string HistoryPageLocked(std::int32_t family, std::uint64_t cursor) const;
    // Under the lock: the deposit, withdrawal or move in `cells`; what moved between the bags and the cells.
    std::vector<std::string> Change(GameInventory& inventory, std::int32_t player, Cells& cells, std::int32_t capacity,
                                    const std::vector<std::string>& fields, std::optional<Movement>& moved);

    mutable std::mutex mutex_;
    std::map<std::int32_t, Cells> accounts_;                   // game account -> cell -> what it holds
    std::map<std::int32_t, Cells> families_;                   // family -> cell -> what it holds
    std::map<std::int32_t, std::vector<Movement>> histories_;  // family -> movements, oldest first
    std::map<std::int32_t, Opened> opened_;                    // player -> the warehouse it opened last
    std::uint64_t nextMovement_ = 1;
};

}  // namespace quorvel::testserver
