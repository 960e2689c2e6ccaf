/*
 * Decodes quicklist tokens into bindings and compares bindings. Read leaves the item number at 0;
 * WithItemVnum returns a copy that carries it, which lets SameBinding follow an item to another
 * slot.
 */
#include "combat/MobileShortcut.h"

#include <string>
#include <vector>

#include "platform/core/Text.h"

namespace quorvel {

namespace {

constexpr std::int32_t BagCount = 3;
constexpr std::int32_t MaxItemSlot = 32767;

}  // namespace

// "0.2.14" is slot 14 of bag 2, "1.1.5" the skill in cast slot 5 and "1.3.7" action 7. The slot
// limit applies to items alone.
MobileShortcut MobileShortcut::Read(std::string_view encoded) {
    const std::vector<std::string> parts = Text::Split(encoded, '.');
    if (parts.size() != 3 && parts.size() != 4) return {};
    const auto value = Text::TryParseInt(parts[2]);
    if (!value || *value < 0) return {};
    if (parts[0] == "0") {
        const auto bag = Text::TryParseInt(parts[1]);
        if (!bag || *bag < 0 || *bag >= BagCount || *value > MaxItemSlot) return {};
        return {MobileShortcutKind::Item, *value, *bag, 0};
    }
    if (parts[0] == "1" && parts[1] == "1") return {MobileShortcutKind::Skill, *value, 0, 0};
    if (parts[0] == "1" && parts[1] == "3") return {MobileShortcutKind::Action, *value, 0, 0};
    return {};
}

MobileShortcut MobileShortcut::WithItemVnum(std::int32_t vnum) const {
    MobileShortcut copy = *this;
    copy.ItemVnum = vnum;
    return copy;
}

bool MobileShortcut::SameBinding(const MobileShortcut& other) const {
    if (Kind != other.Kind) return false;
    if (Kind == MobileShortcutKind::Item) {
        if (Bag != other.Bag) return false;
        // An item that moved within its bag is still the same binding.
        if (ItemVnum >= 1 && other.ItemVnum > 0) return ItemVnum == other.ItemVnum;
    }
    // Also reached by items when either number is unknown; they then match by slot within the bag.
    return Value == other.Value;
}

}  // namespace quorvel
