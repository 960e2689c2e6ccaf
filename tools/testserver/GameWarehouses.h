#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "testserver/GameInventory.h"

namespace quorvel::testserver {

// Each character's warehouse of Capacity cells, kept by the stand-in across connections, against its bags
// (GameInventory). Opened on the stand-in's "warehouse" command with "stash_all {capacity} {tokens}"; then
//   "deposit {bag} {slot} {count} {cell}" -> the bag's change ("ivn") and "stash {token}" of the cell (the cell
//                                           empty or holding the same stack item);
//   "withdraw {cell} {count}"            -> the item given back to the bags ("ivn") and "stash {token}";
//   "repos {from} {count} {to}"          -> the stack moved to an empty cell or onto the same item, a "stash" per
//                                           cell.
// A token is "{cell}.{vnum}.{bag}.{count}.0" for stacks, "{cell}.{vnum}.0.1.0.{upgrade}.0" for equipment and
// "{cell}.-1.0.0.0" for an empty cell. Anything else, or a refused request, is not answered. Safe to call from the
// server's connection threads.
class GameWarehouses {
public:
    static constexpr std::int32_t Capacity = 24;
    struct Stored {
        std::int32_t bag = 0;  // the bag it came from, which is its item type
        GameInventory::Item item;
    };

    std::string Open(std::int32_t player);
    std::vector<std::string> Answer(GameInventory& inventory, std::int32_t player, const std::string& packet);
    // What tests look at.
    std::map<std::int32_t, Stored> Of(std::int32_t player) const;

private:
    static std::string Token(const std::map<std::int32_t, Stored>& cells, std::int32_t cell);

    mutable std::mutex mutex_;
    std::map<std::int32_t, std::map<std::int32_t, Stored>> stores_;  // player -> cell -> what it holds
};

}  // namespace quorvel::testserver
