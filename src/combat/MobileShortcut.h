#pragma once

#include <cstdint>

namespace quorvel {

enum class MobileShortcutKind : std::int32_t { Empty = 0, Item = 1, Skill = 2, Action = 3 };

// One quicklist binding.
struct MobileShortcut {
    MobileShortcutKind Kind = MobileShortcutKind::Empty;
    std::int32_t Value = 0;
    std::int32_t Bag = 0;
    std::int32_t ItemVnum = 0;
    friend bool operator==(const MobileShortcut&, const MobileShortcut&) = default;
};

}  // namespace quorvel
