// Frame time of the UI fixture page drawn headless (EGL surfaceless, Mesa llvmpipe here): style and layout,
// draw-list building, and rendering to a 1280 x 720 framebuffer, finished (glFinish) so the GPU's share counts.
// Beside the time, allocations per frame after a second of warm-up.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include "AllocationCount.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Panel.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/controls/Button.h"
#include "support/FixturePage.h"

namespace quorvel {
namespace {

struct Scene {
    HeadlessGlContext context;
    OffscreenTarget target{1280, 720};
    Renderer renderer;
    ui::TextEngine text;
    ui::Panel panel{{1280, 720}};
    FixturePage page{panel};
    ui::DrawList list;
    double now = 0;

    Scene() { panel.SetTextEngine(&text); }

    void Frame(bool relayout, bool render) {
        now += 1.0 / 60;
        // A button changing width dirties layout and paint each frame, as an animated page would.
        if (relayout) page.Button().Style().SetWidth(240 + static_cast<float>(static_cast<int>(now * 60) % 20));
        panel.Update(now);
        panel.BuildDrawList(list);
        if (!render) return;
        renderer.RenderFrame(target.Target(), list, panel.Scale(), {0, 0, 0, 1});
        glFinish();
    }
};

void Run(benchmark::State& state, bool relayout, bool render) {
    Scene scene;
    scene.Frame(true, true);  // uploads textures and fills the glyph atlas
    // Warm-up: a second of frames, which shows the changing button every width it takes.
    for (int i = 0; i < 60; ++i) scene.Frame(relayout, render);
    const long before = bench::Allocations();
    for (auto _ : state) scene.Frame(relayout, render);
    bench::ReportAllocationsPerFrame(state, bench::Allocations() - before);
    state.counters["vertices"] = static_cast<double>(scene.list.vertices.size());
    state.counters["commands"] = static_cast<double>(scene.list.commands.size());
}

// The whole frame; wall time, since llvmpipe rasterises on its own threads.
void BM_FixturePageFrame(benchmark::State& state) {
    Run(state, false, true);
}
void BM_FixturePageFrameWithRelayout(benchmark::State& state) {
    Run(state, true, true);
}
// The CPU side alone: style, layout and the draw list, without GL.
void BM_FixturePageDrawListWithRelayout(benchmark::State& state) {
    Run(state, true, false);
}

BENCHMARK(BM_FixturePageFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FixturePageFrameWithRelayout)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FixturePageDrawListWithRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel
