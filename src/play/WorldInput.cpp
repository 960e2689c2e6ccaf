#include "play/WorldInput.h"

#include <array>
#include <cmath>
#include <utility>

#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "app/MobilePage.h"
#include "economy/GroundItems.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/TextField.h"
#include "play/Movement.h"
#include "play/SceneTaps.h"
#include "world/MobileWorld.h"

namespace quorvel {

namespace {

float Distance(ui::Vec2 a, ui::Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

void WorldInput::ResetWorldInput() {
    const std::array pointers{std::exchange(first, -1), std::exchange(second, -1)};
    firstPosition = secondPosition = dragOrigin = {};
    moved = false;
    pressedActor = {};
    // Let go after forgetting, so that the capture's end finds no gesture to finish.
    for (const std::int32_t pointer : pointers) {
        if (pointer >= 0 && touch && touch->HasPointerCapture(pointer)) touch->ReleasePointer(pointer);
    }
}

void WorldInput::BindWorldInput(const ElementRef& layer) {
    ResetWorldInput();
    touch = layer;
    layer->RegisterCallback<ui::PointerDownEvent>([this](ui::PointerDownEvent& event) { PointerDown(event); });
    layer->RegisterCallback<ui::PointerMoveEvent>([this](ui::PointerMoveEvent& event) { PointerMove(event); });
    layer->RegisterCallback<ui::PointerUpEvent>([this](ui::PointerUpEvent& event) { PointerUp(event); });
    layer->RegisterCallback<ui::PointerCancelEvent>(
        [this](ui::PointerCancelEvent& event) { Release(event.pointerId); });
    layer->RegisterCallback<ui::PointerCaptureOutEvent>(
        [this](ui::PointerCaptureOutEvent& event) { Release(event.pointerId); });
    layer->RegisterCallback<ui::WheelEvent>([this](ui::WheelEvent& event) {
        // Rolling towards oneself (content towards its end) draws the camera back, as map views do.
        if (app_.worldLoaded && event.delta.y != 0) app_.world->ZoomCamera(std::pow(WheelZoomStep, event.delta.y));
    });
}

void WorldInput::PointerDown(ui::PointerDownEvent& event) {
    if (!app_.worldLoaded || event.button != 0) return;
    const std::int32_t pointer = event.pointerId;
    if (first < 0) {
        first = pointer;
        firstPosition = dragOrigin = event.position;
        moved = false;
        glm::vec2 viewport;
        pressedActor = TryGetViewport(event.position, viewport) ? app_.world->PickActor(viewport) : ActorKey{};
    } else if (second < 0 && pointer != first && pointer != ui::PointerInput::MousePointer) {
        second = pointer;
        secondPosition = event.position;
        moved = true;  // a two-finger gesture is never a tap
    } else {
        return;
    }
    touch->CapturePointer(pointer);
}

void WorldInput::PointerMove(const ui::PointerMoveEvent& event) {
    const std::int32_t pointer = event.pointerId;
    if (pointer != first && pointer != second) return;
    if (second < 0) {
        const ui::Vec2 offset = event.position - dragOrigin;
        if (!moved && offset.x * offset.x + offset.y * offset.y < TapSlop * TapSlop) return;
        app_.world->OrbitCamera({event.position.x - firstPosition.x, event.position.y - firstPosition.y});
        moved = true;
        firstPosition = event.position;
        return;
    }
    const float before = Distance(firstPosition, secondPosition);
    (pointer == first ? firstPosition : secondPosition) = event.position;
    const float after = Distance(firstPosition, secondPosition);
    // Fingers spreading give a ratio below 1, which narrows the view.
    if (before >= TapSlop && after >= TapSlop) app_.world->ZoomCamera(before / after);
}

void WorldInput::PointerUp(const ui::PointerUpEvent& event) {
    if (event.pointerId == first && second < 0 && !moved) Tap(event.position);
    Release(event.pointerId);
}

bool WorldInput::TryGetViewport(ui::Vec2 position, glm::vec2& viewport) const {
    if (!app_.pages) return false;
    const ui::Rect bounds = app_.pages->Bounds();
    if (bounds.width <= 0 || bounds.height <= 0) return false;
    viewport = {(position.x - bounds.x) / bounds.width, 1 - (position.y - bounds.y) / bounds.height};
    return true;
}

void WorldInput::Tap(ui::Vec2 position) {
    glm::vec2 viewport;
    if (!TryGetViewport(position, viewport)) return;
    // A monster under the finger is what the tap is for, also where its loot (or a fallen one's) lies beneath it.
    const bool onMonster = app_.sceneTaps->TappedActor(viewport, pressedActor).type == 3;
    if (!onMonster && app_.groundItems->TryPickGroundItem(position)) return;
    app_.sceneTaps->TapScene(viewport, pressedActor);
}

void WorldInput::Release(std::int32_t pointer) {
    if (pointer == first) {
        first = second;
        firstPosition = secondPosition;
        second = -1;
    } else if (pointer == second) {
        second = -1;
    } else {
        return;
    }
    // Lifting one finger of a pinch leaves `moved` set: the other finger orbits at once and never taps.
    if (touch && touch->HasPointerCapture(pointer)) touch->ReleasePointer(pointer);
}

// --- keys -------------------------------------------------------------------------------------------------------

std::uint8_t WorldInput::KeyBitOf(ui::Key key) {
    // Printable keys are their lower-case character.
    if (key == ui::Key::Up || key == ui::Key{'w'}) return KeyUp;
    if (key == ui::Key::Down || key == ui::Key{'s'}) return KeyDown;
    if (key == ui::Key::Left || key == ui::Key{'a'}) return KeyLeft;
    if (key == ui::Key::Right || key == ui::Key{'d'}) return KeyRight;
    return 0;
}

void WorldInput::BindWorldKeys(ui::Element& root) {
    keyCallbacks_ = {
        root.RegisterCallback<ui::KeyDownEvent>([this](ui::KeyDownEvent& event) { Key(event, event.input.key, true); }),
        root.RegisterCallback<ui::KeyUpEvent>([this](ui::KeyUpEvent& event) { Key(event, event.input.key, false); }),
    };
}

void WorldInput::UnbindWorldKeys(ui::Element& root) {
    for (const std::uint32_t handle : std::exchange(keyCallbacks_, {})) root.UnregisterCallback(handle);
}

void WorldInput::Key(const ui::EventBase& event, ui::Key key, bool down) {
    const std::uint8_t bit = KeyBitOf(key);
    if (bit == 0) return;
    Movement& movement = *app_.movement;
    // Keys held while something else took the joystick, or let go of it, no longer steer.
    if (movement.joystickPointer != KeyboardPointer) heldKeys_ = 0;
    if (!down) {
        if (movement.joystickPointer != KeyboardPointer) return;
        heldKeys_ &= static_cast<std::uint8_t>(~bit);
    } else {
        // Typing into a field, a finger on the joystick or an open game window keeps the keys from walking.
        const bool typing = dynamic_cast<const ui::TextField*>(event.Target()) != nullptr;
        const bool free = movement.joystickPointer < 0 || movement.joystickPointer == KeyboardPointer;
        const bool shown = movement.joystick && movement.joystick->EnabledInHierarchy() &&
                           movement.joystick->IsAttached() && app_.gameWindows->Panel() == GameMenuPanel::None;
        if (typing || !free || !shown || !app_.inWorld || !app_.worldLoaded) return;
        heldKeys_ |= bit;
    }
    if (heldKeys_ == 0) {
        movement.ReleaseJoystick(KeyboardPointer);
        return;
    }
    const auto axis = [this](KeyBit negative, KeyBit positive) {
        return static_cast<float>((heldKeys_ & positive) != 0) - static_cast<float>((heldKeys_ & negative) != 0);
    };
    // Knob offset in UI axes, y down; two keys at right angles go diagonally at full length.
    const ui::Vec2 offset{axis(KeyLeft, KeyRight), axis(KeyUp, KeyDown)};
    if (movement.joystickPointer == KeyboardPointer) {
        movement.SetJoystickOffset(offset);
        return;
    }
    movement.TakeJoystick(KeyboardPointer);
    movement.SetJoystickOffset(offset);
    movement.StartJoystickWalk();
}

}  // namespace quorvel
