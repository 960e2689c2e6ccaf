#pragma once

#include <functional>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/engine/Engine.h"

namespace quorvel {

// The engine with no window, on a manual clock: tests drive frames and time themselves. The screen is a
// fixed size with a fixed safe area (both changeable through GetDevice()); input is injected as actions
// that run in the UI-input phase of the next frame, where real input would be dispatched. The built-in
// resources are mounted when they can be found, so features load their real style sheets and data.
class HeadlessRunner {
public:
    static constexpr double DefaultFrameSeconds = 1.0 / 60.0;

    explicit HeadlessRunner(PixelSize screen = {1280, 720});
    HeadlessRunner(PixelSize screen, PixelRect safeArea);

    Engine& GetEngine() { return engine_; }
    Device& GetDevice() { return engine_.GetDevice(); }
    ManualClock& GetClock() { return clock_; }
    const Time& GetTime() const { return engine_.GetTime(); }

    void Inject(std::function<void()> input);

    // For each frame: the clock moves by `seconds`, then one frame runs.
    void Step(int frames = 1, double seconds = DefaultFrameSeconds);

private:
    ManualClock clock_;
    Engine engine_;
    std::vector<std::function<void()>> input_;
};

}  // namespace quorvel
