// The hotbar's per-frame refresh (RefreshCombat) on the headless app in the world with the character's skills,
// its bags and a full quicklist: set 1 the six attack skills, the emotes and items, set 2 and set 3 the same
// shortcuts in other slots, so that every slot of the bar differs from one set to the next.
// BM_RefreshCombatUnchanged times the refresh every frame while nothing changes and counts its writes to the
// element tree (SetSlot's texts, icons and enabled states), which must stay 0. BM_RefreshCombatAfterBankChange
// times a set change followed by the full refresh of the 15 slots, with its writes. Both report allocations per
// refresh; 10 repetitions, the median among them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "app/MobileApp.h"
#include "combat/Hotbar.h"
#include "combat/MobileHotbar.h"
#include "combat/Quicklist.h"
#include "platform/core/Text.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;

struct HotbarFrames {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(Player);
    MobileHotbar* bar = nullptr;

    HotbarFrames() {
        connection.Receive(Text::Format("cond 1 {0} 0 0 10", Player));
        connection.Receive("ski 1 2 3 4 5 6 100 200");
        connection.Receive("inv 1 0.1001.12 1.1002.8 2.1003.3");
        const std::vector<std::string> tokens{"1.1.0",   "1.1.1",   "1.1.2", "1.1.3", "1.1.4",
                                              "1.1.5",   "0.1.0",   "0.1.1", "0.1.2", "1.3.973",
                                              "1.3.974", "1.3.975", "0.1.9", "1.1.9", "7.7.-1"};
        for (std::size_t set = 0; set < 3; ++set) {
            std::string line = Text::Format("qslot {0}", set);
            for (std::size_t slot = 0; slot < tokens.size(); ++slot) {
                line += " " + tokens[(slot + set * 5) % tokens.size()];
            }
            connection.Receive(line);
        }
        headless.Step(2);
        if (!app.hotbar->hotbar) throw std::runtime_error("no hotbar");
        bar = app.hotbar->hotbar.get();
    }
};

// Times `step` in every iteration and reports its allocations and its writes to the bar.
template <class Step>
void Measure(benchmark::State& state, const MobileHotbar& bar, Step&& step) {
    const std::uint64_t writes = bar.writes;
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        step();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        allocations += bench::Allocations() - before;
    }
    bench::ReportAllocationsPerFrame(state, allocations);
    state.counters["writes_per_refresh"] =
        static_cast<double>(bar.writes - writes) / static_cast<double>(state.iterations());
}

void BM_RefreshCombatUnchanged(benchmark::State& state) {
    HotbarFrames frames;
    Hotbar& hotbar = *frames.app.hotbar;
    const double now = frames.headless.Now();
    hotbar.RefreshCombat(now);
    Measure(state, *frames.bar, [&] { hotbar.RefreshCombat(now); });
}
BENCHMARK(BM_RefreshCombatUnchanged)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_RefreshCombatAfterBankChange(benchmark::State& state) {
    HotbarFrames frames;
    Quicklist& quicklist = *frames.app.quicklist;
    Measure(state, *frames.bar, [&] { quicklist.ChangeSkillBank(1); });
}
BENCHMARK(BM_RefreshCombatAfterBankChange)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvel
