#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/Painter.h"
#include "platform/ui/TextEngine.h"

namespace quorvel::ui {
namespace {

const std::string Paragraph =
    "The caravan left the northern gate before dawn, carrying salt, iron and letters for the river towns. "
    "Nobody expected the bridge to be gone, and by noon the guards were arguing about the ford while the "
    "merchants counted what a week's delay would cost them.";

// A label measured again, as layout does every frame: a cache hit.
void MeasureRepeated(benchmark::State& state) {
    TextEngine engine;
    TextStyle style{.fontSize = 18};
    for (auto _ : state) benchmark::DoNotOptimize(engine.Measure("Inventory", style));
}
BENCHMARK(MeasureRepeated);

// A label whose text just changed: shaping and measuring from scratch.
void MeasureNewLabel(benchmark::State& state) {
    TextEngine engine;
    TextStyle style{.fontSize = 18};
    int counter = 0;
    for (auto _ : state) {
        std::string text = "Gold: " + std::to_string(counter++);
        benchmark::DoNotOptimize(engine.Measure(text, style));
    }
}
BENCHMARK(MeasureNewLabel);

// A new wrapped paragraph (about 250 characters, 300 px wide) with ellipsis on the fourth line.
void LayoutNewParagraph(benchmark::State& state) {
    TextEngine engine;
    TextStyle style{.fontSize = 16, .wrap = true, .overflow = TextOverflow::Ellipsis};
    int counter = 0;
    for (auto _ : state) {
        std::string text = std::to_string(counter++) + Paragraph;
        benchmark::DoNotOptimize(engine.Layout(text, style, {300, 4 * 19}));
    }
}
BENCHMARK(LayoutNewParagraph);

// Quads for a laid-out paragraph whose glyphs are already in the atlas.
void AppendParagraph(benchmark::State& state) {
    TextEngine engine;
    TextStyle style{.fontSize = 16, .wrap = true};
    TextLayout layout = *engine.Layout(Paragraph, style, {300, TextEngine::Unbounded});
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        engine.AppendText(list, layout, {10, 10}, Color{1, 1, 1, 1}, Rect{0, 0, 1280, 720});
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["glyphs"] = static_cast<double>(layout.glyphs.size());
}
BENCHMARK(AppendParagraph);

// The world map's dots: a filled circle with a dark rim, 100 times.
void PaintDots(benchmark::State& state) {
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        Painter painter(list, Rect{0, 0, 1280, 720});
        for (int i = 0; i < 100; ++i) {
            Vec2 center{10.f + i * 12, 100};
            painter.BeginPath();
            painter.Circle(center, 5.4f);
            painter.Fill(Color{0.04f, 0.04f, 0.08f, 1});
            painter.BeginPath();
            painter.Circle(center, 4);
            painter.Fill(Color{1, 0.8f, 0.3f, 1});
        }
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(PaintDots);

// A 200-point round-joined polyline, stroked 2 px wide.
void StrokePolyline(benchmark::State& state) {
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        Painter painter(list, Rect{0, 0, 1280, 720});
        painter.MoveTo({0, 300});
        for (int i = 1; i < 200; ++i) painter.LineTo({i * 6.f, 300 + (i % 2 ? 40.f : -40.f)});
        painter.Stroke(Color{0.54f, 0.23f, 0.16f, 1}, {.width = 2, .join = LineJoin::Round, .cap = LineCap::Round});
        benchmark::DoNotOptimize(list.vertices.data());
    }
}
BENCHMARK(StrokePolyline);

}  // namespace
}  // namespace quorvel::ui
