#pragma once

#include <cstdint>

#include "world/MobileWornGear.h"

namespace quorvel {

// A character's look: class, gender, hair, hair colour, transformation and worn gear. A negative class marks an
// empty character slot.
struct MobilePlayerAppearance {
    std::int32_t Class = 0;
    std::int32_t Gender = 0;
    std::int32_t Hair = 0;
    std::int32_t HairColor = 0;
    std::int32_t Morph = 0;
    MobileWornGear Gear;

    friend bool operator==(const MobilePlayerAppearance&, const MobilePlayerAppearance&) = default;
};

}  // namespace quorvel
