#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

#include "world/MobileWorld.h"

namespace quorvel::bench {

// Places `count` actors on the walkable cells around `center`, ring by ring outward: every third an NPC (type 2),
// the others monsters (3), ids from 1000, facing round the compass; or, with `place`, what it places for each index
// and cell. Returns their cells in order.
inline std::vector<Cell> PlaceActorsAround(MobileWorld& world, Cell center, int count,
                                           const std::function<void(std::int32_t, Cell)>& place = {}) {
    std::vector<Cell> homes;
    for (int ring = 1; static_cast<int>(homes.size()) < count; ++ring) {
        for (int y = center.y - ring; y <= center.y + ring && static_cast<int>(homes.size()) < count; ++y) {
            for (int x = center.x - ring; x <= center.x + ring && static_cast<int>(homes.size()) < count; ++x) {
                if (std::max(std::abs(x - center.x), std::abs(y - center.y)) != ring) continue;
                if (!world.navigation.IsWalkable(x, y)) continue;
                const auto placed = static_cast<std::int32_t>(homes.size());
                if (place) {
                    place(placed, {x, y});
                } else {
                    world.PlaceActor(placed % 3 == 0 ? 2 : 3, 1000 + placed, x, y, 1, placed % 8, std::nullopt, false);
                }
                homes.push_back({x, y});
            }
        }
    }
    return homes;
}

}  // namespace quorvel::bench
