/*
 * Feeds SDL events to the UI panel, one call of Handle per event. Mouse and touch positions take
 * separate routes to the same bottom-left pixel space: MouseToScreen scales window points, while
 * finger positions are fractions of the screen. Both use the size last given to SetScreen, so that
 * has to be current before events are handled. Between events only the last mouse position and the
 * table of fingers now down are kept.
 */
#include "platform/device/DesktopInput.h"

#include <SDL.h>

#include <algorithm>
#include <string_view>

#include "platform/ui/Panel.h"

namespace quorvel {
namespace {

// SDL numbers left, middle and right 1, 2 and 3, while the panel wants 0, 2 and 1, so the value
// can't be had by subtracting one.
int MouseButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return 0;
    }
}

// SDL's key code names the key without its modifiers: Shift+A still arrives as 'a' (97), and Shift
// travels separately through Modifiers. Space (32) and Delete (127) have cases of their own, so
// the character range in the default case leaves out both ends.
ui::Key KeyFor(SDL_Keycode code) {
    switch (code) {
        case SDLK_BACKSPACE:
            return ui::Key::Backspace;
        case SDLK_TAB:
            return ui::Key::Tab;
        case SDLK_RETURN:
            return ui::Key::Enter;
        case SDLK_ESCAPE:
            return ui::Key::Escape;
        case SDLK_SPACE:
            return ui::Key::Space;
        case SDLK_DELETE:
            return ui::Key::Delete;
        case SDLK_LEFT:
            return ui::Key::Left;
        case SDLK_RIGHT:
            return ui::Key::Right;
        case SDLK_UP:
            return ui::Key::Up;
        case SDLK_DOWN:
            return ui::Key::Down;
        case SDLK_HOME:
            return ui::Key::Home;
        case SDLK_END:
            return ui::Key::End;
        case SDLK_PAGEUP:
            return ui::Key::PageUp;
        case SDLK_PAGEDOWN:
            return ui::Key::PageDown;
        case SDLK_KP_ENTER:
            return ui::Key::KeypadEnter;
        case SDLK_AC_BACK:
            return ui::Key::Back;
        default:
            // Printable keys are their character, as in the toolkit's key codes.
            return code > 32 && code < 127 ? static_cast<ui::Key>(code) : ui::Key::None;
    }
}

// Each KMOD mask covers the left and the right key, so either one sets the panel's single flag.
std::uint8_t Modifiers(Uint16 mod) {
    std::uint8_t result = 0;
    if (mod & KMOD_SHIFT) result |= ui::ModifierShift;
    if (mod & KMOD_CTRL) result |= ui::ModifierControl;
    if (mod & KMOD_ALT) result |= ui::ModifierAlt;
    if (mod & KMOD_GUI) result |= ui::ModifierMeta;
    return result;
}

}  // namespace

void DesktopInput::SetScreen(PixelSize drawable, ui::Vec2 pixelsPerPoint) {
    screen_ = drawable;
    pixelsPerPoint_ = pixelsPerPoint;
}

ui::Vec2 DesktopInput::MouseToScreen(int x, int y) const {
    // SDL counts y down from the top, hence the subtraction. With 2 pixels per point and a screen
    // 1440 high, the point (10, 20) becomes (20, 1400).
    return {x * pixelsPerPoint_.x, screen_.height - y * pixelsPerPoint_.y};
}

// The lowest id no finger holds, so ids stay small and are reused after a lift.
int DesktopInput::FingerPointer(std::int64_t finger) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    int id = 1;
    // With ids 1 and 2 held and 1 lifted, the next finger gets 1 again while the other keeps 2.
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) {
        ++id;
    }
    fingers_[finger] = id;
    return id;
}

void DesktopInput::Handle(const SDL_Event& event, double now) {
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            // SDL can also report a touch as a made-up mouse event under this id. Without the test
            // here and in the mouse cases below, one tap would reach the panel twice, as a finger
            // and as pointer 0.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return;
            mouse_ = MouseToScreen(event.motion.x, event.motion.y);
            panel_.PointerMove({0, 0, mouse_, now});
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return;
            mouse_ = MouseToScreen(event.button.x, event.button.y);
            ui::PointerInput input{0, MouseButton(event.button.button), mouse_, now};
            if (event.type == SDL_MOUSEBUTTONDOWN) {
                panel_.PointerDown(input);
            } else {
                panel_.PointerUp(input);
            }
            return;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
            // A flipped direction means the system has already reversed the signs, so multiplying
            // by -1 restores the wheel's physical direction.
            float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            // SDL's positive y rolls away from the user, which scrolls content back towards its start.
            panel_.Wheel(mouse_, {event.wheel.preciseX * flip, -event.wheel.preciseY * flip});
            return;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int pointer = FingerPointer(event.tfinger.fingerId);
            // Finger positions run from 0 to 1 with y downwards: (0.25, 0.25) on 1280x720 becomes
            // (320, 540).
            ui::Vec2 position{event.tfinger.x * screen_.width, (1 - event.tfinger.y) * screen_.height};
            ui::PointerInput input{pointer, 0, position, now};
            if (event.type == SDL_FINGERDOWN) {
                panel_.PointerDown(input);
            } else if (event.type == SDL_FINGERMOTION) {
                panel_.PointerMove(input);
            } else {
                // The input already carries the pointer id, so the finger can give it up before
                // the panel hears of the lift.
                fingers_.erase(event.tfinger.fingerId);
                panel_.PointerUp(input);
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            ui::Key key = KeyFor(event.key.keysym.sym);
            if (key == ui::Key::None) return;
            ui::KeyInput input{key, Modifiers(event.key.keysym.mod), event.key.repeat != 0, now};
            if (event.type == SDL_KEYDOWN) {
                panel_.KeyDown(input);
            } else {
                panel_.KeyUp(input);
            }
            return;
        }
        case SDL_TEXTINPUT:
            // The view points into the event itself and lasts no longer than it does.
            panel_.TextInput(std::string_view(event.text.text));
            return;
        default:
            return;
    }
}

}  // namespace quorvel
