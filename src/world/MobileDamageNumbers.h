#pragma once

#include <cstdint>

#include "app/UiRefs.h"

namespace quorvel {

class MobileWorld;

// The amounts of hits and heals floating over actors on a layer of the HUD page. The HUD builder makes it with
// the first HUD and keeps it; the numbers themselves come with the world's projection.
class MobileDamageNumbers {
public:
    enum class Style : std::int32_t { Blue = 0, Red = 1, Gold = 2, Recovery = 3 };

    explicit MobileDamageNumbers(MobileWorld& world) : world_(world) {}

    // Forgets pending numbers and puts the numbers' layer on the HUD page.
    void Attach(const ElementRef& page) {}
    void Add(std::int32_t type, std::int32_t id, std::int32_t amount, Style style, double delay, bool shake) {}
    void AddResult(std::int32_t type, std::int32_t id, std::int32_t hitMode, Style style, double delay) {}
    void Update(double now) {}

private:
    MobileWorld& world_;
};

}  // namespace quorvel
