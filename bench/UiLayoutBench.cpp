// Style and layout of a large window: a full pass over a freshly built 2,000-element tree, the same work again
// on a built tree, the frame after one label's text changed, and drawing. Labels measure through the text
// engine's fixed-metrics font. The passes a frame runs on a built tree (layout again, the changed label's frame,
// drawing) report allocations per frame after a first pass.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/StyleSheet.h"
#include "platform/ui/TextEngine.h"
#include "platform/ui/controls/Label.h"

namespace quorvel::ui {
namespace {

constexpr const char* Sheet = R"(
    Root { --accent: #d0a040; --pad: 4px; font-size: 14px; color: #e0e0e0; }
    .window { width: 900px; padding: 8px; background-color: #202020; border: 2px #404040; border-radius: 6px; }
    .window-body { flex-direction: column; gap: 2px; }
    .row { flex-direction: row; align-items: center; height: 36px; padding: 0 var(--pad); gap: 6px; }
    .row:hover { background-color: #303030; }
    .row.selected { background-color: #403020; }
    .icon { width: 32px; height: 32px; background-color: #555; }
    .badge { position: absolute; right: 0; bottom: 0; width: 8px; height: 8px; }
    .name { flex-grow: 1; white-space: nowrap; text-overflow: ellipsis; }
    .count { width: 60px; text-align: right; }
    .tag { padding: 2px 6px; border-radius: 4px; background-color: var(--accent); font-size: 11px; }
    .button { padding: 4px 10px; border: 1px #707070; }
    .button:active { background-color: #606060; }
    .window .row .button .caption { color: #ffffff; }
    .danger > .caption { color: #ff6060; }
)";

struct Window {
    explicit Window(TextEngine& text) : panel({1920, 1080}, {1280, 720}, 0.5f) {
        panel.SetTextEngine(&text);
        panel.Root().AddStyleSheet(StyleSheet::Parse(Sheet, "bench"));
        auto& window = panel.Root().Create<Element>();
        window.AddClass("window");
        auto& body = window.Create<Element>();
        body.AddClass("window-body");
        // 200 rows of 10 elements: row, icon > badge, name, count, tag, button > caption, button > caption.
        for (int i = 0; i < 200; ++i) {
            auto& row = body.Create<Element>();
            row.AddClass(i % 7 == 0 ? "row selected" : "row");
            auto& icon = row.Create<Element>();
            icon.AddClass("icon");
            icon.Create<Element>().AddClass("badge");
            auto& name = row.Create<Label>("Item number " + std::to_string(i) + " with a longer name");
            name.AddClass("name");
            row.Create<Label>(std::to_string(i * 37)).AddClass("count");
            auto& tag = row.Create<Label>(i % 3 ? "rare" : "common");
            tag.AddClass("tag");
            auto& use = row.Create<Element>();
            use.AddClass("button");
            use.Create<Label>("Use").AddClass("caption");
            auto& drop = row.Create<Element>();
            drop.AddClass("button danger");
            drop.Create<Label>("Drop").AddClass("caption");
            if (i == 100) changing = &name;
        }
    }
    Panel panel;
    Label* changing = nullptr;
};

void BM_FullStyleAndLayout(benchmark::State& state) {
    TextEngine text(TextEngine::FontMode::FixedMetrics);
    std::unique_ptr<Window> window;
    for (auto _ : state) {
        state.PauseTiming();
        window.reset();  // the old tree goes first, as a new window replaces an old one before its frame
        window = std::make_unique<Window>(text);
        state.ResumeTiming();
        window->panel.Update(0);
    }
    state.counters["elements"] = 2003;
    state.counters["matched"] = window->panel.Styles().LastStats().matched;
    state.counters["laid_out"] = window->panel.Layout().LastStats().computed;
}
BENCHMARK(BM_FullStyleAndLayout)->Unit(benchmark::kMicrosecond);
// The style side of the full pass alone.
void BM_FullStyle(benchmark::State& state) {
    TextEngine text(TextEngine::FontMode::FixedMetrics);
    std::unique_ptr<Window> window;
    for (auto _ : state) {
        state.PauseTiming();
        window.reset();
        window = std::make_unique<Window>(text);
        state.ResumeTiming();
        window->panel.Styles().Update(window->panel.Root());
    }
}
BENCHMARK(BM_FullStyle)->Unit(benchmark::kMicrosecond);
// The same tree laid out again from scratch (every memo invalidated), and styled again (rules re-matched).
void DirtyAll(Element& e) {
    e.MarkDirtyLayout();
    for (auto& c : e.Children()) DirtyAll(*c);
}
void BM_LayoutAgain(benchmark::State& state) {
    TextEngine text(TextEngine::FontMode::FixedMetrics);
    Window window(text);
    window.panel.Update(0);
    const long before = bench::Allocations();
    for (auto _ : state) {
        DirtyAll(window.panel.Root());
        window.panel.Update(0);
    }
    bench::ReportAllocationsPerFrame(state, bench::Allocations() - before);
}
BENCHMARK(BM_LayoutAgain)->Unit(benchmark::kMicrosecond);
void BM_StyleAgain(benchmark::State& state) {
    TextEngine text(TextEngine::FontMode::FixedMetrics);
    Window window(text);
    window.panel.Update(0);
    auto sheet = window.panel.Root().StyleSheets()[0];
    for (auto _ : state) {
        window.panel.Root().RemoveStyleSheet(sheet.get());
        window.panel.Root().AddStyleSheet(sheet);
        window.panel.Styles().Update(window.panel.Root());
    }
}
BENCHMARK(BM_StyleAgain)->Unit(benchmark::kMicrosecond);

void BM_OneLabelChanges(benchmark::State& state) {
    TextEngine text(TextEngine::FontMode::FixedMetrics);
    Window window(text);
    window.panel.Update(0);
    // The texts are made before: the label's copy of its new text is the frame's.
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) names.push_back("Renamed item " + std::to_string(i));
    std::size_t next = 0;
    const long before = bench::Allocations();
    for (auto _ : state) {
        window.changing->SetText(names[next]);
        next = (next + 1) % names.size();
        window.panel.Update(0);
    }
    bench::ReportAllocationsPerFrame(state, bench::Allocations() - before);
    state.counters["laid_out"] = window.panel.Layout().LastStats().computed;
}
BENCHMARK(BM_OneLabelChanges)->Unit(benchmark::kMicrosecond);

void BM_DrawList(benchmark::State& state) {
    TextEngine text(TextEngine::FontMode::FixedMetrics);
    Window window(text);
    window.panel.Update(0);
    DrawList list;
    window.panel.BuildDrawList(list);
    const long before = bench::Allocations();
    for (auto _ : state) window.panel.BuildDrawList(list);
    bench::ReportAllocationsPerFrame(state, bench::Allocations() - before);
    state.counters["vertices"] = static_cast<double>(list.vertices.size());
}
BENCHMARK(BM_DrawList)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorvel::ui
