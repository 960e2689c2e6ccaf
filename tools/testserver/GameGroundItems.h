#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The game server's ground items, for the stand-in's channel endpoint: items lying on map cells, dropped on
// command (or when a monster dies), and picked up by the characters standing next to them. Safe to call from the
// server's connection threads.
namespace quorvel::testserver {

// A character's pickup: "get 1 {player} {item}" from within one cell of the item is answered with the pickup
// delay "delay 1000 0 #get^1^{player}^{item}^1"; the client's reply "#get^1^{player}^{item}^1" after the delay takes
// the item: "get 1 {player} {item} 0" goes to every character on the map. A request from farther away, or for an
// item that is not there, gets nothing.
class GameGroundItems {
public:
    static constexpr std::int32_t PickupMilliseconds = 1000;

    struct Item {
        std::int32_t id = 0;
        std::int32_t vnum = 0;
        std::int32_t amount = 1;
        std::int32_t mapId = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };
    // Where a character stands, as the world keeps it.
    struct Position {
        std::int32_t mapId = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
    };

    // What a slain monster of that number leaves where it fell (none for a monster that leaves nothing): the
    // slime its jelly, the boar a tusk, the wisp a mana potion.
    static std::optional<std::int32_t> LootOf(std::int32_t monsterVnum);
    // Lays an item on a cell and returns its "drop" packet for the characters on that map.
    Item Drop(std::int32_t mapId, std::int32_t x, std::int32_t y, std::int32_t vnum, std::int32_t amount);
    static std::string DropPacket(const Item& item);
    // The items lying on a map as a character entering it sees them ("in 9 ...").
    std::vector<std::string> Enter(std::int32_t mapId) const;
    // The answer to one packet of a character; `taken` receives the item a completed pickup took.
    std::vector<std::string> Answer(std::int32_t playerId, const Position& at, const std::string& packet,
                                    std::optional<Item>& taken);
    std::vector<Item> Items() const;

private:
    mutable std::mutex mutex_;
    std::int32_t next_ = 5001;
    std::map<std::int32_t, Item> items_;
    std::map<std::int32_t, std::int32_t> asked_;  // player id -> the item whose pickup delay runs
};

}  // namespace quorvel::testserver
