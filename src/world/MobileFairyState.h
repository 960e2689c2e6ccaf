#pragma once

#include <cstdint>

namespace quorvel {

// The fairy a character wears: whether one is worn, its element, its rate and the model it shows.
struct MobileFairyState {
    bool Worn = false;
    std::int32_t Element = 0;
    std::int32_t Rate = 0;
    std::int32_t Morph = 0;

    friend bool operator==(const MobileFairyState&, const MobileFairyState&) = default;
};

}  // namespace quorvel
