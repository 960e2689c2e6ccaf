#pragma once

#include <cstdint>
#include <map>

#include "platform/device/Device.h"
#include "platform/ui/Geometry.h"

union SDL_Event;

namespace quorvel {

namespace ui {
class Panel;
}

// Turns SDL input into the panel's input: the mouse is pointer 0 (left, right, middle are buttons 0, 1, 2),
// each finger of a touch screen its own pointer from 1 up, the wheel scrolls where the mouse is, keys and
// committed text go to the focused element. Input methods draw their own composition text (the window asks SDL
// for that), so only committed text arrives here. Positions become screen pixels with the origin bottom-left.
class DesktopInput {
public:
    explicit DesktopInput(ui::Panel& panel) : panel_(panel) {}

    // The framebuffer size and how many of its pixels make one window point, for mouse coordinates.
    void SetScreen(PixelSize drawable, ui::Vec2 pixelsPerPoint);
    // `now` is the real time in seconds, the timestamp the panel sees.
    void Handle(const SDL_Event& event, double now);

private:
    ui::Vec2 MouseToScreen(int x, int y) const;
    int FingerPointer(std::int64_t finger);

    ui::Panel& panel_;
    PixelSize screen_{1280, 720};
    ui::Vec2 pixelsPerPoint_{1, 1};
    ui::Vec2 mouse_;
    std::map<std::int64_t, int> fingers_;  // SDL finger id -> pointer id
};

}  // namespace quorvel
