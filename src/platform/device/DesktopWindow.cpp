#include "platform/device/DesktopWindow.h"

#include <SDL.h>

#include <cmath>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/render/Snapshot.h"

namespace quorvel {
namespace {

constexpr const char* NoDisplay =
    "Quorvel Mobile needs a display to open its window, and none was found. Set DISPLAY or WAYLAND_DISPLAY, or run "
    "without one using --headless N.";

bool Named(const char* variable) {
    const char* value = SDL_getenv(variable);
    return value != nullptr && *value != '\0';
}

std::string SdlError() {
    const char* error = SDL_GetError();
    return error != nullptr && *error != '\0' ? error : "unknown error";
}

}  // namespace

DesktopWindow::DesktopWindow(const Options& options) {
    // EGL on X11 too, so the GLES context is the same kind as headless and on Android.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
    // Mouse and touch stay separate pointers: neither is synthesised from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The input method draws its own composition text beside the edited field.
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_APP_NAME, options.title.c_str());

    // With neither X nor Wayland named in the environment there is no display to look for, and with only X named
    // none but X: SDL would try Wayland anyway, whose library complains about the runtime directory when it fails.
    if (!Named("SDL_VIDEODRIVER") && !Named("WAYLAND_DISPLAY")) {
        if (!Named("DISPLAY")) throw DisplayUnavailable(NoDisplay);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw DisplayUnavailable("Quorvel Mobile needs a display to open its window (" + SdlError() +
                                 "). Set DISPLAY or WAYLAND_DISPLAY, or run without one using --headless N.");
    }
    // Without a display SDL falls back to drivers that draw nowhere; a person running the program would see
    // nothing, so those count as no display unless asked for by name.
    std::string_view driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && (requested == nullptr || driver != requested)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DisplayUnavailable(NoDisplay);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        std::string error = SdlError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DisplayUnavailable("Quorvel Mobile could not open its window: " + error);
    }
    SDL_SetWindowMinimumSize(window_, 320, 240);
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr || SDL_GL_MakeCurrent(window_, context_) != 0) {
        std::string error = SdlError();
        if (context_ != nullptr) SDL_GL_DeleteContext(context_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DisplayUnavailable("Quorvel Mobile needs OpenGL ES 3.0 for its window: " + error);
    }
    vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    // Text input stays off until a field asks for the keyboard.
    SDL_StopTextInput();
    PixelSize drawable = DrawableSize();
    Log::Info("Window " + std::to_string(drawable.width) + "x" + std::to_string(drawable.height) + " pixels on " +
              SDL_GetCurrentVideoDriver() + (vsync_ ? ", vsync" : ", no vsync"));
}

DesktopWindow::~DesktopWindow() {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

PixelSize DesktopWindow::DrawableSize() const {
    PixelSize size;
    SDL_GL_GetDrawableSize(window_, &size.width, &size.height);
    return size;
}

ui::Vec2 DesktopWindow::PixelsPerPoint() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    PixelSize drawable = DrawableSize();
    if (width <= 0 || height <= 0) return {1, 1};
    return {float(drawable.width) / float(width), float(drawable.height) / float(height)};
}

float DesktopWindow::Dpi() const {
    float diagonal = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !std::isfinite(diagonal) ||
        diagonal <= 0) {
        return 96;
    }
    return diagonal;
}

unsigned DesktopWindow::WindowId() const {
    return SDL_GetWindowID(window_);
}

void DesktopWindow::Present() {
    SDL_GL_SwapWindow(window_);
}

void DesktopWindow::StartTextInput(const ui::Rect& area) {
    SDL_Rect rect{static_cast<int>(area.x), static_cast<int>(area.y), static_cast<int>(area.width),
                  static_cast<int>(area.height)};
    SDL_SetTextInputRect(&rect);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void DesktopWindow::StopTextInput() {
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
}

bool DesktopWindow::TextInputActive() const {
    return SDL_IsTextInputActive() == SDL_TRUE;
}

void DesktopWindow::SaveScreenshot(const std::string& path) const {
    PixelSize size = DrawableSize();
    Snapshot::Capture({0, size.width, size.height}).SavePng(path);
}

}  // namespace quorvel
