/*
 * Runs the engine one frame at a time on a clock it holds itself. Actions queued by `Inject` wait
 * in `input_` until the frame hook set up in the constructor runs them inside `RunFrame`.
 */
#include "platform/engine/HeadlessRunner.h"

#include <utility>

namespace quorvel {

HeadlessRunner::HeadlessRunner(PixelSize screen)
    : HeadlessRunner(screen, {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)}) {}

HeadlessRunner::HeadlessRunner(PixelSize screen, PixelRect safeArea) : engine_(clock_) {
    GetDevice().SetScreenSize(screen);
    GetDevice().SetSafeArea(safeArea);
    if (auto resources = Assets::FindBuiltInFolder(); !resources.empty()) {
        engine_.GetAssets().Mount(resources, Assets::MountPosition::Back);
    }
    // The hook keeps `this`, so the runner must stay at one address while the engine can run
    // frames.
    engine_.AddFrameHook(FramePhase::UiInput, [this] {
        // Taken out first: an action may inject more, which then waits for the next frame.
        auto actions = std::move(input_);
        input_.clear();
        for (auto& action : actions) action();
    });
}

void HeadlessRunner::Inject(std::function<void()> input) {
    input_.push_back(std::move(input));
}

void HeadlessRunner::Step(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) {
        clock_.Advance(seconds);
        engine_.RunFrame();
    }
}

}  // namespace quorvel
