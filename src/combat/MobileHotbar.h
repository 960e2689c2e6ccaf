#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "app/UiRefs.h"
#include "platform/ui/Geometry.h"

namespace quorvel::ui {
class Texture;
}

namespace quorvel {

// The HUD's quicklist bar: three rows of five slot buttons showing one set, then a row with the set label and
// the button that opens the game menu. Slots are tapped and sets changed through one swipe gesture on the grid;
// the buttons themselves take no pointer.
class MobileHotbar {
public:
    static constexpr std::int32_t SlotsPerSet = 15;
    static constexpr std::int32_t SetCount = 3;
    static constexpr std::int32_t SlotsPerRow = 5;
    static constexpr std::array<std::string_view, SlotsPerSet> SlotLabels = {"1", "2", "3", "4", "5", "6", "7", "8",
                                                                             "9", "0", "Q", "W", "E", "R", "T"};

    using Activate = std::function<void(std::int32_t slot)>;
    // +1 for the next set (a swipe to the left), -1 for the previous one.
    using ChangeSet = std::function<void(std::int32_t direction)>;
    using OpenMenu = std::function<void()>;

    MobileHotbar(Activate activate, ChangeSet changeSet, OpenMenu openMenu);

    const ElementRef& Root() const { return root_; }
    ElementRef grid;
    std::array<ButtonRef, SlotsPerSet> slots;
    LabelRef setLabel;
    ButtonRef menuButton;
    // The seconds each slot shows (0: its key label) and its icon.
    std::array<std::int32_t, SlotsPerSet> cooldowns{};
    std::array<std::shared_ptr<const ui::Texture>, SlotsPerSet> arts;
    // The slot that carries the drop highlight, -1 none.
    std::int32_t highlighted = -1;
    // Every write SetSlot made to the element tree, for the checks that an unchanged bar costs nothing.
    std::uint64_t writes = 0;

    // The one-pointer gesture on surface: a horizontal swipe changes the set, a tap on an enabled slot
    // activates it (never without activate).
    void BindSwipe(ui::Element& surface, ChangeSet changeSet, Activate activate);
    // The Menu button stays whatever the visibility.
    void SetVisible(bool visible);
    // "Set {n}/3", in French "Barre {n}/3".
    void SetBank(std::int32_t bank);
    // The first slot whose rectangle on the panel holds the point (left and top edges in, right and bottom
    // out); -1 for none.
    std::int32_t HitSlot(ui::Vec2 point) const;
    // Writes to the slot's button only what differs from what it shows: the cooldown seconds ("3s") or its key
    // label, the icon (none for no art) and the enabled state.
    void SetSlot(std::int32_t index, std::int32_t seconds, std::shared_ptr<const ui::Texture> art, bool enabled);
    // Moves the drop highlight to that slot; -1 removes it.
    void HighlightDrop(std::int32_t slot);

private:
    ElementRef root_;
};

}  // namespace quorvel
