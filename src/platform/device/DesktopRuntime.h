#pragma once

#include <functional>
#include <memory>

#include "platform/device/DesktopSettings.h"

namespace quorvel {

class Assets;
class AudioDevice;
class Engine;
namespace ui {
class Panel;
}

// The client as a desktop program: the engine on the real clock, driven frame by frame by an SDL2 window (or,
// with --headless N, by an offscreen EGL surface for N frames), with SDL input turned into UI input, window
// lifecycle turned into focus and pause, the renderer drawing each frame and the audio device open.
class DesktopRuntime {
public:
    // Throws DisplayUnavailable when a window is wanted and there is no display. `prepare` runs once the resources
    // are mounted, before the window opens (which takes a while): to start loading what the first frame shows.
    explicit DesktopRuntime(const DesktopSettings& settings, const std::function<void(Assets&)>& prepare = {});
    ~DesktopRuntime();
    DesktopRuntime(const DesktopRuntime&) = delete;
    DesktopRuntime& operator=(const DesktopRuntime&) = delete;

    Engine& GetEngine();
    // The UI document's root panel, sized to the screen; empty until a page is put in it.
    ui::Panel& Panel();
    AudioDevice& Audio();
    const DesktopSettings& Settings() const;

    // Runs frames until the window closes (or the headless frames are done), then shuts the engine down.
    // Returns the process exit code.
    int Run();
    // Ends the loop after the current frame.
    void RequestQuit();
    // Frames drawn so far: fewer than those run when nothing on screen changed in between.
    int FramesDrawn() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace quorvel
