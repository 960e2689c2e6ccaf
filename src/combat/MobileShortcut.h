#pragma once

#include <cstdint>
#include <string_view>

namespace quorvel {

enum class MobileShortcutKind : std::int32_t { Empty = 0, Item = 1, Skill = 2, Action = 3 };

// One quicklist binding: an item by bag and slot, an attack skill by cast slot, or an action by skill number.
struct MobileShortcut {
    MobileShortcutKind Kind = MobileShortcutKind::Empty;
    // Item: the slot in the bag; Skill: the cast slot; Action: the action's skill number.
    std::int32_t Value = 0;
    std::int32_t Bag = 0;
    // The item number found at (Bag, Value) when the binding arrived; 0 when unknown.
    std::int32_t ItemVnum = 0;
    friend bool operator==(const MobileShortcut&, const MobileShortcut&) = default;

    // Decodes a wire token "kind.bag-or-type.value[.ignored]"; anything that does not decode is Empty.
    static MobileShortcut Read(std::string_view encoded);
    MobileShortcut WithItemVnum(std::int32_t vnum) const;
    // Whether both name the same thing: items by bag and, when both item numbers are known, by item number.
    bool SameBinding(const MobileShortcut& other) const;
};

}  // namespace quorvel
