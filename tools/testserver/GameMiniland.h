#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The game server's miniland, for the stand-in's channel endpoint: every character's personal miniland holds the
// same furniture, placed, with its models.
namespace quorvel::testserver {

class GameMiniland {
public:
    struct Furniture {
        std::int32_t slot = 0;
        std::int32_t vnum = 0;
        std::int32_t model = 0;  // "Quorvel/Miniland/{model}"
        std::int32_t x = 0;      // anchor: the footprint covers x … x + width − 1 and y − height + 1 … y
        std::int32_t y = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t rotation = 0;
    };

    // Where a character arrives in its miniland.
    static constexpr std::int32_t ArrivalX = 14;
    static constexpr std::int32_t ArrivalY = 16;

    static const std::vector<Furniture>& Pieces();
    // Whether placed furniture covers the cell (the server refuses walks onto it).
    static bool Covers(std::int32_t x, std::int32_t y, const std::vector<Furniture>& pieces = Pieces());
    // What follows the "at" of the miniland: the footprints ("mlobjlst") and one "mlmodel" per piece.
    static std::vector<std::string> FurniturePackets(const std::vector<Furniture>& pieces = Pieces());
};

}  // namespace quorvel::testserver
