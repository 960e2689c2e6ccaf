#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "testserver/GameInventory.h"

// The game server's detail replies, for the stand-in's channel endpoint: what it tells about items, creatures and
// the specialist card, from the built-in catalogs (tools/catalogs) and the character's bags.
namespace quorvel::testserver {

// Answers, each from the catalogs:
//   "eqinfo 0 {slot}"          -> the item worn in that equipment slot;
//   "eqinfo 1 {slot}"          -> the item in that slot of the equipment bag;
//   "eqinfo 2 {vnum}"          -> the catalog's item of that number;
//     an item as "e_info {kind} {vnum} ..." by where it is worn (weapons, armour, resistance gear, jewelry, the
//     fairy, the amulet, costumes; anything else as kind 8), the specialist card as "slinfo": with its points
//     (28 fields) when the character holds it, else with its upgrade (24 fields);
//   "bestiary_info {vnum}", "req_info 5 {vnum}" -> the monster or NPC as a 27-field "e_info 10 ..." (a companion's
//                                                 "req_info 6" is GameCompanions');
//   "sl 10 {card} {a} {b} {c} {d}" -> the points go to the four branches when the card is the character's and the
//                                     unspent points cover them; the card's new "slinfo";
//   "sl 11 {card}"            -> the reset potion's question ("qnai #u_i^1^{player}^1^{slot}^1366 ..."), when the
//                                character carries one in the main bag;
//   "#u_i^1^{player}^1^{slot}^1366" -> the potion is used up ("ivn") and every point is unspent again ("slinfo").
// Anything else is not answered. Safe to call from the server's connection threads.
class GameInspection {
public:
    static constexpr std::int32_t StartingPoints = 40;
    static constexpr std::int32_t PointCap = 410;

    struct CardPoints {
        std::int32_t unspent = StartingPoints;
        std::array<std::int32_t, 4> branches{};
    };

    explicit GameInspection(GameInventory& inventory) : inventory_(inventory) {}

    std::vector<std::string> Answer(std::int32_t playerId, const std::string& packet);

    // The card id a character's specialist card is known by.
    static std::int32_t CardId(std::int32_t playerId) { return 5000 + playerId; }
    CardPoints PointsOf(std::int32_t playerId) const;
    // The replies as the server writes them.
    static std::optional<std::string> ItemReply(std::int32_t vnum, std::int32_t rarity, std::int32_t upgrade);
    static std::optional<std::string> CreatureReply(std::int32_t vnum);

private:
    std::string CardReply(std::int32_t playerId, std::int32_t vnum, bool held) const;
    void Allocate(std::int32_t playerId, const std::vector<std::string>& fields);

    GameInventory& inventory_;
    mutable std::mutex mutex_;
    std::map<std::int32_t, CardPoints> points_;
};

}  // namespace quorvel::testserver
