#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/UiRefs.h"

namespace quorvel {

// The HUD's quicklist bar: the slot buttons of the shown set, the set label with its two arrows, and the button
// that opens the game menu. Its root joins the HUD's controls bar.
class MobileHotbar {
public:
    static constexpr std::size_t SlotCount = 15;
    static constexpr std::int32_t BankCount = 3;
    using ActivateSlot = std::function<void(std::int32_t slot)>;
    // -1 for the previous set, +1 for the next.
    using ChangeBank = std::function<void(std::int32_t direction)>;
    using OpenMenu = std::function<void()>;

    MobileHotbar(ActivateSlot activateSlot, ChangeBank changeBank, OpenMenu openMenu);

    const ElementRef& Root() const { return root_; }
    const ButtonRef& SlotButton(std::size_t slot) const { return slots_.at(slot); }
    const LabelRef& BankLabel() const { return bankLabel_; }
    // Shows "bank + 1/3".
    void SetBank(std::int32_t bank);

private:
    ElementRef root_;
    std::array<ButtonRef, SlotCount> slots_;
    LabelRef bankLabel_;
};

}  // namespace quorvel
