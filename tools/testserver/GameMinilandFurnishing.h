#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "testserver/GameInventory.h"
#include "testserver/GameWorld.h"

// What each character has made of its personal miniland, for the stand-in's channel endpoint: the furniture of its
// bag 3 it placed (kept across visits), its introduction, access and production points. The fixed pieces of
// GameMiniland stand in every miniland besides.
namespace quorvel::testserver {

class GameMinilandFurnishing {
public:
    // Every bag-3 piece stands on a 2 × 1 footprint, shown with the table's model.
    static constexpr std::int32_t PieceWidth = 2;
    static constexpr std::int32_t PieceHeight = 1;
    static constexpr std::int32_t PieceModel = 1;
    static constexpr std::int32_t StartingPoints = 3800;

    // What follows the miniland's furniture on the character's arrival: its information ("mlinfo"), then its bag-3
    // pieces, placed where it left them or waiting to be placed.
    std::vector<std::string> Enter(const GameInventory& inventory, std::int32_t playerId);
    // The answer to a character's packet in its miniland: "addobj" of a bag-3 piece on open cells, "rmvobj" of a
    // placed one, "mledit 1 {text}" (the introduction) and "mledit 2 {access}"; nothing for anything else.
    std::vector<std::string> Answer(const GameWorld& world, const GameInventory& inventory, std::int32_t playerId,
                                    const std::string& packet);

private:
    struct Home {
        std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> placed;  // bag-3 slot -> anchor cell
        std::string intro = "Welcome^in!";
        std::int32_t access = 0;
        std::int32_t visits = 0;
    };

    static std::vector<std::int32_t> PieceSlots(const GameInventory& inventory, std::int32_t playerId);
    static std::string Info(const Home& home);
    static std::vector<std::string> PiecePackets(const Home& home, std::int32_t slot);
    bool Fits(const GameWorld& world, const Home& home, std::int32_t slot, std::int32_t x, std::int32_t y) const;

    std::map<std::int32_t, Home> homes_;  // by player id
};

}  // namespace quorvel::testserver
