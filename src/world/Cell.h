#pragma once

#include <cstdint>

namespace quorvel {

// A cell of the map grid.
struct Cell {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

}  // namespace quorvel
