#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "testserver/GameInventory.h"
#include "testserver/GameWorld.h"

// What each character has made of its personal miniland, for the stand-in's channel endpoint: the furniture of its
// bag 3 it placed (kept across visits), its introduction, access and production points, and its production
// buildings with their durability and the boxes they made. The fixed pieces of GameMiniland stand in every
// miniland besides.
namespace quorvel::testserver {

class GameMinilandFurnishing {
public:
    // A bag-3 piece stands on a 2 × 1 footprint shown with the table's model, the bench with its own; a production
    // building on 2 × 2 cells with the kiln's.
    struct Shape {
        std::int32_t width = 2;
        std::int32_t height = 1;
        std::int32_t model = 1;
    };
    static Shape ShapeOf(std::int32_t vnum);
    static constexpr std::int32_t StartingPoints = 3800;
    // Where a building stands in a miniland entered for the first time.
    static constexpr std::pair<std::int32_t, std::int32_t> BuildingAnchor{18, 17};
    // A building's durability, what it starts with, and its production: one plain box every ProductionSeconds of
    // the stand-in's clock, each wearing WearPerBox, while it holds at least that much and stores fewer than
    // Storage boxes.
    static constexpr std::int32_t MaxDurability = 1000;
    static constexpr std::int32_t StartingDurability = 940;
    static constexpr std::array<std::int32_t, 5> StartingBoxes{2, 1, 0, 0, 0};
    static constexpr double ProductionSeconds = 120;
    static constexpr std::int32_t WearPerBox = 20;
    static constexpr std::int32_t Storage = 10;
    // The item number of a box's tier 0, and the coupons a building takes.
    static constexpr std::int32_t FirstBox = 392;
    static constexpr std::int32_t DurabilityCoupon = 1269;
    static constexpr std::int32_t RewardCoupon = 1270;
    static constexpr std::int32_t RewardCouponTier = 3;

    // What follows the miniland's furniture on the character's arrival: its information ("mlinfo"), then its bag-3
    // pieces, placed where it left them or waiting to be placed (its buildings stand placed from the first visit).
    std::vector<std::string> Enter(const GameWorld& world, const GameInventory& inventory, std::int32_t playerId);
    // The answer to a character's packet in its miniland: "addobj" of a bag-3 piece on open cells, "rmvobj" of a
    // placed one, "mledit 1 {text}" (the introduction) and "mledit 2 {access}"; for a placed building "useobj
    // {owner} {slot}" ("mlo_info") and "mg {action} {slot} {vnum} …": 5 its durability ("mlo_mg"), 7 its boxes
    // ("mlo_pmg"), 6 a repair for exactly its cost in gold, 8 the boxes of a tier into the bags, 9 a coupon used;
    // nothing for anything else or what does not hold.
    std::vector<std::string> Answer(const GameWorld& world, GameInventory& inventory, std::int32_t playerId,
                                    const std::string& packet);

private:
    struct Building {
        std::int32_t durability = StartingDurability;
        std::array<std::int32_t, 5> boxes = StartingBoxes;
        double madeAt = -1;  // the stand-in's time production last counted from; below 0 before the first look
    };
    struct Home {
        std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> placed;  // bag-3 slot -> anchor cell
        std::map<std::int32_t, Building> buildings;                            // by bag-3 slot
        std::string intro = "Welcome^in!";
        std::int32_t access = 0;
        std::int32_t visits = 0;
    };
    using Pieces = std::map<std::int32_t, std::int32_t>;  // bag-3 slot -> item number

    static Pieces PiecesOf(const GameInventory& inventory, std::int32_t playerId);
    static std::string Info(const Home& home);
    static std::vector<std::string> PiecePackets(const Home& home, std::int32_t slot, std::int32_t vnum);
    static bool Fits(const GameWorld& world, const Home& home, const Pieces& pieces, std::int32_t slot, std::int32_t x,
                     std::int32_t y);
    static void Produce(Building& building, double now);
    static std::string Durability(const Building& building, std::int32_t vnum);
    static std::string Boxes(const Building& building, std::int32_t vnum);
    std::vector<std::string> AnswerBuilding(const GameWorld& world, GameInventory& inventory, std::int32_t playerId,
                                            Home& home, const Pieces& pieces, const std::vector<std::string>& fields);

    std::map<std::int32_t, Home> homes_;  // by player id
};

}  // namespace quorvel::testserver
