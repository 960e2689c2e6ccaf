#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include <glm/vec2.hpp>

#include "app/UiRefs.h"
#include "platform/ui/Event.h"
#include "platform/ui/Geometry.h"
#include "world/ActorKey.h"

namespace quorvel {

class MobileApp;

// The world's touch layer under the HUD: a short tap goes to the ground items and then to the scene taps, one
// finger dragging orbits the camera and two fingers pinching zoom it. On a desktop the mouse is the first finger,
// its wheel zooms, and the arrow keys or WASD hold the joystick. Main thread only.
class WorldInput {
public:
    // A press that moves less than this, in panel pixels, is still a tap; two fingers closer than this do not zoom.
    static constexpr float TapSlop = 8;
    // One wheel notch widens or narrows the view by this ratio.
    static constexpr float WheelZoomStep = 1.1f;
    // The keyboard holds the joystick as this pointer, which no pointer of the panel ever is.
    static constexpr std::int32_t KeyboardPointer = std::numeric_limits<std::int32_t>::max();

    explicit WorldInput(MobileApp& app) : app_(app) {}

    // The gesture of the bound layer, in its panel coordinates.
    std::int32_t first = -1;
    ui::Vec2 firstPosition;
    ui::Vec2 dragOrigin;
    // No longer a tap: dragged, or a second finger came.
    bool moved = false;
    // The actor under the first finger when it came down: a tap is on what the player touched, though it walked
    // on before the finger was lifted.
    ActorKey pressedActor;
    std::int32_t second = -1;
    ui::Vec2 secondPosition;
    ElementRef touch;

    // Registers the gesture handlers on a new HUD page's touch layer; its gesture starts afresh.
    void BindWorldInput(const ElementRef& layer);
    // Forgets the gesture under way.
    void ResetWorldInput();
    // Registers the walking keys on the panel's root, once: keys reach it from whatever has the focus.
    void BindWorldKeys(ui::Element& root);
    // Takes them off again: the runtime's panel outlives the application.
    void UnbindWorldKeys(ui::Element& root);

private:
    // The direction keys held, one bit each (up, down, left, right).
    enum KeyBit : std::uint8_t { KeyUp = 1, KeyDown = 2, KeyLeft = 4, KeyRight = 8 };
    static std::uint8_t KeyBitOf(ui::Key key);

    void PointerDown(ui::PointerDownEvent& event);
    void PointerMove(const ui::PointerMoveEvent& event);
    void PointerUp(const ui::PointerUpEvent& event);
    void Release(std::int32_t pointer);
    void Tap(ui::Vec2 position);
    // A panel point as fractions of the HUD page, x from the left and y from the bottom; false without a page.
    bool TryGetViewport(ui::Vec2 position, glm::vec2& viewport) const;
    void Key(const ui::EventBase& event, ui::Key key, bool down);

    MobileApp& app_;
    std::uint8_t heldKeys_ = 0;
    std::vector<std::uint32_t> keyCallbacks_;  // the root's callback handles
};

}  // namespace quorvel
