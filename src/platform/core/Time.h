#pragma once

#include <cstdint>

#include "platform/core/Clock.h"

namespace quorvel {

// The engine's clocks. Real time since start-up is read live from the clock whenever asked (deadlines and
// cooldowns read it as "now"); the frame clock is sampled once per frame by BeginFrame, so every step of one
// frame sees the same unscaled time and delta.
class Time {
public:
    explicit Time(const Clock& clock) : clock_(clock), frameTime_(clock.Now()) {}

    double RealtimeSinceStartup() const { return clock_.Now(); }
    // Clock reading at the start of the current frame.
    double UnscaledTime() const { return frameTime_; }
    // Seconds between the starts of the previous and the current frame (from construction for the first).
    double UnscaledDeltaTime() const { return unscaledDelta_; }
    // UnscaledDeltaTime() × TimeScale(); 0 while the scale is 0.
    double DeltaTime() const { return unscaledDelta_ * timeScale_; }
    double TimeScale() const { return timeScale_; }
    // Negative scales read as 0: game time never runs backwards.
    void SetTimeScale(double scale) { timeScale_ = scale > 0 ? scale : 0; }
    // Frames begun so far: 0 before the first frame, 1 during it.
    std::int64_t FrameCount() const { return frameCount_; }

    // Called by the engine once at the start of every frame.
    void BeginFrame();

private:
    const Clock& clock_;
    double frameTime_;
    double unscaledDelta_ = 0;
    double timeScale_ = 1;
    std::int64_t frameCount_ = 0;
};

}  // namespace quorvel
