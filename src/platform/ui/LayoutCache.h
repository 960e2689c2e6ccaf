#pragma once

#include <array>

#include "platform/ui/Element.h"

namespace quorvel::ui {

// Per-element layout results and memo of the last measurements, so clean subtrees are not laid out again.
struct Element::LayoutCache {
    std::array<float, 4> padding{};  // resolved pixels
    std::array<float, 4> margin{};
    void Invalidate() {}
};

}  // namespace quorvel::ui
