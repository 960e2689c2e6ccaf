#pragma once

#include <algorithm>
#include <cstdint>

#include "world/Cell.h"

namespace quorvel {

class SceneObject;

// One furniture slot of a miniland, as the server's object packets describe it. The footprint covers columns
// Cell.x … Cell.x + Width − 1 of rows Cell.y − Height + 1 … Cell.y.
struct MinilandObject {
    std::int32_t Slot = 0;
    std::int32_t Vnum = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::int32_t Model = 0;
    bool Placed = false;
    bool Warehouse = false;
    ::quorvel::Cell Cell;
    SceneObject* View = nullptr;

    bool Contains(::quorvel::Cell at) const {
        return Placed && Width > 0 && Height > 0 && at.x >= Cell.x && at.x < Cell.x + Width && at.y <= Cell.y &&
               at.y > Cell.y - Height;
    }
    // The footprint cell nearest to `at`, each coordinate clamped into the footprint.
    ::quorvel::Cell ClosestCell(::quorvel::Cell at) const {
        return {std::clamp(at.x, Cell.x, Cell.x + std::max(Width, 1) - 1),
                std::clamp(at.y, Cell.y - std::max(Height, 1) + 1, Cell.y)};
    }
    // Models the editor may turn and shift in place.
    bool Adjustable() const {
        return Model == 16777638 || Model == 16777782 || Model == 16777784 || Model == 16777931;
    }
};

}  // namespace quorvel
