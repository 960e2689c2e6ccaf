/*
 * Builds the shortcut grid with its set label and menu button, and turns pointer gestures into
 * slot taps and set changes. The slot buttons ignore picking, so the surface under them gets the
 * press and finds the slot by its bounds. BindSwipe can serve another surface too, and without an
 * Activate callback it handles swipes alone. SetSlot compares with the last values, so frequent
 * refreshes touch just what changed.
 */
#include "combat/MobileHotbar.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "app/MobileLanguage.h"
#include "app/MobileUi.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Event.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"

namespace quorvel {

namespace {

constexpr float TapSlopSquared = 100;  // 10 px
constexpr float SwipeMinimum = 40;
constexpr float SwipeSlope = 1.25f;
constexpr std::string_view DropTargetClass = "mobile-skill-drop-target";

std::int32_t HitSlotOf(const std::array<ButtonRef, MobileHotbar::SlotsPerSet>& slots, ui::Vec2 point) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i]->WorldBound().Contains(point)) return static_cast<std::int32_t>(i);
    }
    // A point between the buttons hits no slot.
    return -1;
}

}  // namespace

MobileHotbar::MobileHotbar(Activate activate, ChangeSet changeSet, OpenMenu openMenu)
    : root_(MobileUi::Element("combat")) {
    root_->SetPickingMode(ui::PickingMode::Ignore);
    grid = MobileUi::Element("skill-grid");
    for (std::int32_t row = 0; row < SetCount; ++row) {
        auto& strip = grid->Add(MobileUi::Element("skill-row"));
        for (std::int32_t column = 0; column < SlotsPerRow; ++column) {
            const auto slot = static_cast<std::size_t>(row * SlotsPerRow + column);
            // No action of its own: taps arrive through BindSwipe.
            slots[slot] = MobileUi::Action(std::string(SlotLabels[slot]), nullptr, "skill-button");
            slots[slot]->SetPickingMode(ui::PickingMode::Ignore);
            strip.Add(slots[slot]);
        }
    }
    root_->Add(grid);
    auto& last = root_->Add(MobileUi::Element("skill-row"));
    setLabel = MobileUi::Text("", "skill-set-label");
    setLabel->SetPickingMode(ui::PickingMode::Ignore);
    last.Add(setLabel);
    menuButton = MobileUi::Action("Menu", std::move(openMenu), "play-menu-button");
    last.Add(menuButton);
    // Must follow the loop above, because BindSwipe copies the slot references into its callbacks.
    BindSwipe(*grid, std::move(changeSet), std::move(activate));
    SetBank(0);
}

void MobileHotbar::BindSwipe(ui::Element& surface, ChangeSet changeSet, Activate activate) {
    struct Gesture {
        // -1 while no gesture is running.
        int pointer = -1;
        std::int32_t pressedSlot = -1;
        ui::Vec2 press;
        bool dragged = false;
    };
    auto gesture = std::make_shared<Gesture>();
    // The callbacks live on the surface, so the raw pointer never outlives it; the slots are shared, so the
    // surface of another window may outlive the bar.
    ui::Element* self = &surface;
    // Taken before activate is moved into the release callback.
    const bool taps = static_cast<bool>(activate);
    surface.RegisterCallback<ui::PointerDownEvent>(
        [gesture, self, taps, slots = slots](ui::PointerDownEvent& event) {
            // A second finger is ignored until the first gesture ends.
            if (gesture->pointer >= 0 || event.button != 0) return;
            *gesture = {event.pointerId, taps ? HitSlotOf(slots, event.position) : -1, event.position, false};
            // Capture keeps the move and release events coming when the finger leaves the surface.
            self->CapturePointer(event.pointerId);
            event.StopPropagation();
        },
        ui::Phase::TrickleDown);
    surface.RegisterCallback<ui::PointerMoveEvent>([gesture](ui::PointerMoveEvent& event) {
        if (event.pointerId != gesture->pointer) return;
        const float dx = event.position.x - gesture->press.x;
        const float dy = event.position.y - gesture->press.y;
        // Stays set, so a finger that moves 20 px away and comes back does not count as a tap.
        if (dx * dx + dy * dy > TapSlopSquared) gesture->dragged = true;
    });
    surface.RegisterCallback<ui::PointerUpEvent>([gesture, self, slots = slots, changeSet = std::move(changeSet),
                                                  activate = std::move(activate)](ui::PointerUpEvent& event) {
        if (event.pointerId != gesture->pointer) return;
        // Cleared before the release, so a capture-out event it causes finds no gesture to end.
        gesture->pointer = -1;
        self->ReleasePointer(event.pointerId);
        const float dx = event.position.x - gesture->press.x;
        const float dy = event.position.y - gesture->press.y;
        // Mostly sideways movement counts: dx -60 with dy 20 passes (60 > 25) and asks for the
        // next set, while dx 50 with dy 40 fails, as 50 is not above 50.
        if (std::abs(dx) >= SwipeMinimum && std::abs(dx) > SwipeSlope * std::abs(dy)) {
            if (changeSet) changeSet(dx < 0 ? 1 : -1);
        } else if (!gesture->dragged && dx * dx + dy * dy <= TapSlopSquared && gesture->pressedSlot >= 0) {
            const ui::Button& button = *slots[static_cast<std::size_t>(gesture->pressedSlot)];
            // The finger must lift over the button it pressed, and a disabled slot ignores the
            // tap.
            if (button.EnabledSelf() && button.WorldBound().Contains(event.position)) activate(gesture->pressedSlot);
        }
        event.StopPropagation();
    });
    // Losing the capture ends the gesture with neither tap nor swipe; the next press overwrites
    // the other fields.
    surface.RegisterCallback<ui::PointerCaptureOutEvent>([gesture](ui::PointerCaptureOutEvent& event) {
        if (event.pointerId == gesture->pointer) gesture->pointer = -1;
    });
    surface.RegisterCallback<ui::PointerCancelEvent>([gesture, self](ui::PointerCancelEvent& event) {
        if (event.pointerId != gesture->pointer) return;
        gesture->pointer = -1;
        self->ReleasePointer(event.pointerId);
    });
}

// The menu button stays visible either way.
void MobileHotbar::SetVisible(bool visible) {
    grid->SetDisplayed(visible);
    setLabel->SetDisplayed(visible);
}

// The bank counts from 0 and is shown from 1.
void MobileHotbar::SetBank(std::int32_t bank) {
    setLabel->SetText(MobileLanguage::Text(Text::Format("Set {0}/{1}", bank + 1, SetCount),
                                           Text::Format("Barre {0}/{1}", bank + 1, SetCount)));
}

std::int32_t MobileHotbar::HitSlot(ui::Vec2 point) const {
    return HitSlotOf(slots, point);
}

void MobileHotbar::SetSlot(std::int32_t index, std::int32_t seconds, std::shared_ptr<const ui::Texture> art,
                           bool enabled) {
    const auto i = static_cast<std::size_t>(index);
    // at() throws on a bad index before the caches below are indexed with it.
    ui::Button& button = *slots.at(i);
    if (seconds != cooldowns[i]) {
        cooldowns[i] = seconds;
        // At 0 seconds the slot's own label returns; 5 shows "5s".
        button.SetText(seconds != 0 ? Text::Format("{0}s", seconds) : std::string(SlotLabels[i]));
        ++writes;
    }
    // Compares the texture pointer, not the picture; null removes the image.
    if (art != arts[i]) {
        if (art) {
            button.Style().SetBackgroundImage(art);
        } else {
            button.Style().Clear(ui::PropertyId::BackgroundImage);
        }
        arts[i] = std::move(art);
        ++writes;
    }
    if (enabled != button.EnabledSelf()) {
        button.SetEnabled(enabled);
        ++writes;
    }
}

// Moves the highlight, so at most one slot has it; a slot out of range, such as -1, just clears
// it.
void MobileHotbar::HighlightDrop(std::int32_t slot) {
    if (slot == highlighted) return;
    if (highlighted >= 0) slots[static_cast<std::size_t>(highlighted)]->RemoveClass(DropTargetClass);
    highlighted = slot >= 0 && slot < SlotsPerSet ? slot : -1;
    if (highlighted >= 0) slots[static_cast<std::size_t>(highlighted)]->AddClass(DropTargetClass);
}

}  // namespace quorvel
