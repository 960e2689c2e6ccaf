#include "testserver/GameMiniland.h"

#include "platform/core/Text.h"

namespace quorvel::testserver {

const std::vector<GameMiniland::Furniture>& GameMiniland::Pieces() {
    // A table, a wardrobe by the wall and a bed, with the open floor between them.
    static const std::vector<Furniture> pieces{
        {1, 4001, 1, 9, 12, 2, 2, 0},
        {2, 4002, 2, 12, 22, 3, 1, 0},
        {3, 4003, 3, 18, 12, 2, 3, 0},
    };
    return pieces;
}

bool GameMiniland::Covers(std::int32_t x, std::int32_t y, const std::vector<Furniture>& pieces) {
    for (const Furniture& f : pieces) {
        if (x >= f.x && x < f.x + f.width && y <= f.y && y > f.y - f.height) return true;
    }
    return false;
}

std::vector<std::string> GameMiniland::FurniturePackets(const std::vector<Furniture>& pieces) {
    std::string list = "mlobjlst";
    for (const Furniture& f : pieces) {
        // slot.visible.x.y.width.height.durability.unused.warehouse
        list += Text::Format(" {0}.1.{1}.{2}.{3}.{4}.100.0.0", f.slot, f.x, f.y, f.width, f.height);
    }
    std::vector<std::string> packets{list};
    for (const Furniture& f : pieces) {
        // slot, shown, model, cell, size, scale in millionths, -, height offset in thousandths, -, rotation
        packets.push_back(Text::Format("mlmodel {0} 0 {1} {2} {3} {4} {5} 1000000 0 1 0 {6}", f.slot, f.model, f.x, f.y,
                                       f.width, f.height, f.rotation));
    }
    return packets;
}

}  // namespace quorvel::testserver
