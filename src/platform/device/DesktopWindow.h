#pragma once

#include <stdexcept>
#include <string>

#include "platform/device/Device.h"
#include "platform/ui/Geometry.h"

struct SDL_Window;

namespace quorvel {

// Raised when there is no display to open a window on; the message says so in words a person can act on.
class DisplayUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The SDL2 window with an OpenGL ES 3.0 context (through EGL on desktop Linux, so the renderer and its shaders are
// the same as headless and on Android). Resizable, landscape by default, high-DPI aware. Main thread only.
class DesktopWindow {
public:
    struct Options {
        std::string title = "Quorvel Mobile";
        int width = 1280;  // screen points
        int height = 720;
        bool vsync = true;
    };

    explicit DesktopWindow(const Options& options);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    // The framebuffer's size in pixels, which is what the screen size means to the rest of the client.
    PixelSize DrawableSize() const;
    // Framebuffer pixels per window point (1 unless the desktop scales windows).
    ui::Vec2 PixelsPerPoint() const;
    // The display's diagonal DPI, 96 when the platform does not say.
    float Dpi() const;
    bool VsyncEnabled() const { return vsync_; }
    unsigned WindowId() const;

    void Present();

    // The on-screen keyboard and IME: text input events flow while started; `area` (window points) is where the
    // text being edited is, so an input method can put its candidate window beside it.
    void StartTextInput(const ui::Rect& area);
    void StopTextInput();
    bool TextInputActive() const;

    // Reads back the framebuffer just drawn and writes it as PNG.
    void SaveScreenshot(const std::string& path) const;

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool vsync_ = false;
};

}  // namespace quorvel
