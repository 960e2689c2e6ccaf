#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/Geometry.h"

namespace quorvel::ui {

class Element;

enum class PropagationPhase : std::uint8_t { None, TrickleDown, AtTarget, BubbleUp };

// Registration phase of a callback: trickle-down callbacks run from the root towards the target (the target's
// included), bubble-up callbacks from the target back to the root.
enum class Phase : std::uint8_t { TrickleDown, BubbleUp };

std::uint32_t NextEventTypeId();
Vec2 ToLocal(const Element& element, Vec2 panelPosition);

// Base of every event. Dispatch sets target, current target and phase; callbacks may stop propagation
// (after the current element's callbacks), stop it immediately, or prevent the target's default action.
class EventBase {
public:
    virtual ~EventBase() = default;

    std::uint32_t TypeId() const { return typeId_; }
    Element* Target() const { return target_; }
    Element* CurrentTarget() const { return currentTarget_; }
    PropagationPhase CurrentPhase() const { return phase_; }
    bool Bubbles() const { return bubbles_; }
    bool TricklesDown() const { return tricklesDown_; }
    double timestamp = 0;  // seconds, from the input that caused the event

    void StopPropagation() { stopped_ = true; }
    void StopImmediatePropagation() { stopped_ = stoppedImmediately_ = true; }
    void PreventDefault() { defaultPrevented_ = true; }
    bool IsPropagationStopped() const { return stopped_; }
    bool IsImmediatePropagationStopped() const { return stoppedImmediately_; }
    bool IsDefaultPrevented() const { return defaultPrevented_; }

protected:
    EventBase(std::uint32_t typeId, bool bubbles, bool tricklesDown)
        : typeId_(typeId), bubbles_(bubbles), tricklesDown_(tricklesDown) {}
    // Called before the callbacks of each element on the path (local coordinates and the like).
    virtual void PrepareFor(const Element& currentTarget) {}

private:
    friend class Element;
    friend class Panel;
    std::uint32_t typeId_;
    bool bubbles_;
    bool tricklesDown_;
    bool stopped_ = false;
    bool stoppedImmediately_ = false;
    bool defaultPrevented_ = false;
    PropagationPhase phase_ = PropagationPhase::None;
    Element* target_ = nullptr;
    Element* currentTarget_ = nullptr;
};

// Gives each event class its own type id: `struct MyEvent : Event<MyEvent> {...}`.
template <class T>
class Event : public EventBase {
public:
    static std::uint32_t StaticTypeId() {
        static const std::uint32_t id = NextEventTypeId();
        return id;
    }

protected:
    explicit Event(bool bubbles = true, bool tricklesDown = true) : EventBase(StaticTypeId(), bubbles, tricklesDown) {}
};

// Pointer events. Positions are panel coordinates (origin top-left); localPosition is relative to the
// current target's border box, set before each callback.
template <class T>
struct PointerEvent : Event<T> {
    int pointerId = 0;
    int button = 0;          // 0 primary, 1 secondary, 2 middle; -1 for moves without a button change
    int pressedButtons = 0;  // bit per button held
    Vec2 position;
    Vec2 localPosition;
    Vec2 deltaPosition;  // since the previous event of this pointer
    int clickCount = 0;  // down/up: presses in a row at about the same place
    bool isPrimary = true;

protected:
    explicit PointerEvent(bool bubbles = true, bool tricklesDown = true) : Event<T>(bubbles, tricklesDown) {}
    void PrepareFor(const Element& currentTarget) override { localPosition = ToLocal(currentTarget, position); }
};

struct PointerDownEvent : PointerEvent<PointerDownEvent> {};
struct PointerMoveEvent : PointerEvent<PointerMoveEvent> {};
struct PointerUpEvent : PointerEvent<PointerUpEvent> {};
struct PointerCancelEvent : PointerEvent<PointerCancelEvent> {};
// Sent to each element the pointer enters or leaves (ancestors of the hovered element included); no propagation.
struct PointerEnterEvent : PointerEvent<PointerEnterEvent> {
    PointerEnterEvent() : PointerEvent(false, false) {}
};
struct PointerLeaveEvent : PointerEvent<PointerLeaveEvent> {
    PointerLeaveEvent() : PointerEvent(false, false) {}
};
// The element gained / lost the capture of pointerId (released, taken by another, removed, pointer ended).
struct PointerCaptureEvent : PointerEvent<PointerCaptureEvent> {
    PointerCaptureEvent() : PointerEvent(false, false) {}
};
struct PointerCaptureOutEvent : PointerEvent<PointerCaptureOutEvent> {
    PointerCaptureOutEvent() : PointerEvent(false, false) {}
};
// A press and release of the primary button on the same element (the nearest common ancestor of the down and up
// targets); clickCount counts quick clicks in a row.
struct ClickEvent : PointerEvent<ClickEvent> {};

struct WheelEvent : Event<WheelEvent> {
    Vec2 position;
    Vec2 localPosition;
    Vec2 delta;  // scroll amount; positive y scrolls content up (towards the end)

protected:
    void PrepareFor(const Element& currentTarget) override { localPosition = ToLocal(currentTarget, position); }
};

struct FocusInEvent : Event<FocusInEvent> {
    Element* relatedTarget = nullptr;  // the element losing focus
};
struct FocusOutEvent : Event<FocusOutEvent> {
    Element* relatedTarget = nullptr;  // the element gaining focus
};
struct FocusEvent : Event<FocusEvent> {
    FocusEvent() : Event(false, false) {}
    Element* relatedTarget = nullptr;
};
struct BlurEvent : Event<BlurEvent> {
    BlurEvent() : Event(false, false) {}
    Element* relatedTarget = nullptr;
};

// Key codes: printable keys use their lower-case ASCII code; the rest are named here.
enum class Key : std::int32_t {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Escape = 27,
    Space = 32,
    Delete = 127,
    Left = 0x10000,
    Right,
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    KeypadEnter,
    Back,  // the device's back button
};

enum KeyModifier : std::uint8_t { ModifierShift = 1, ModifierControl = 2, ModifierAlt = 4, ModifierMeta = 8 };

struct KeyInput {
    Key key = Key::None;
    std::uint8_t modifiers = 0;
    bool repeat = false;
    double timestamp = 0;
};

struct KeyDownEvent : Event<KeyDownEvent> {
    KeyInput input;
};
struct KeyUpEvent : Event<KeyUpEvent> {
    KeyInput input;
};
// Text typed or committed by the on-screen keyboard (UTF-8), sent to the focused element.
struct TextInputEvent : Event<TextInputEvent> {
    std::string text;
};

class Panel;
// Sent to every element of a subtree joining or leaving a panel (parents first); no propagation.
struct AttachToPanelEvent : Event<AttachToPanelEvent> {
    AttachToPanelEvent() : Event(false, false) {}
    Panel* panel = nullptr;
};
struct DetachFromPanelEvent : Event<DetachFromPanelEvent> {
    DetachFromPanelEvent() : Event(false, false) {}
    Panel* panel = nullptr;
};
// After layout, to each element whose laid-out rectangle changed; no propagation.
struct GeometryChangedEvent : Event<GeometryChangedEvent> {
    GeometryChangedEvent() : Event(false, false) {}
    Rect oldRect;
    Rect newRect;
};

}  // namespace quorvel::ui
