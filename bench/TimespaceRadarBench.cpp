// The time-space radar's repaint (DrawTimespaceRadar) over a full 64 × 64 grid: every room known, with 50 doors
// marked on it, painted into a 240 × 120 canvas as the HUD's paint callback does whenever its data changes. One
// iteration is one repaint; the painter's draw list is cleared, not freed, between them, as the renderer's is.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/MobileApp.h"
#include "group/Timespaces.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Painter.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Side = 64;
constexpr std::int32_t Doors = 50;

void BM_RadarRepaintFullGrid(benchmark::State& state) {
    HeadlessApp headless;
    Timespaces& ts = *headless.App().timespaces;
    ts.timespaceId = 1;
    ts.timespaceSize = {Side, Side};
    for (std::int32_t y = 0; y < Side; ++y) {
        for (std::int32_t x = 0; x < Side; ++x) ts.timespaceRooms[{x, y}] = (x + y) % 4;
    }
    for (std::int32_t i = 0; i < Doors; ++i) ts.timespaceEdges[{{(i * 13) % Side, (i * 7) % Side}, i % 4}] = i % 3 == 0;
    ts.timespaceRoom = {Side / 2, Side / 2};
    ui::DrawList list;
    for (auto _ : state) {
        list.Clear();
        ui::Painter painter(list, {0, 0, 1280, 720});
        ts.DrawTimespaceRadar(painter, {0, 0, 240, 120});
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_RadarRepaintFullGrid)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvel
