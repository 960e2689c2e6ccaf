// The party column and the raid HUD under a steady stream of vitals, on the headless app in the world.
// BM_PartyVitalsSameBuffs feeds "pst" packets whose health and mana change while the buffs stay the same, the way
// a party in a fight sends them, and counts the writes to the drawn row: its bars and tooltip on every packet
// (vitals_writes_per_packet) and its buff icons never (buff_writes_per_packet must stay 0).
// BM_RaidHudFortyMembers gives a running raid of 40 members one vitals packet with every member and a frame a
// second, the frame drawing the clock; it times the packet and the frame. Both report allocations; 10 repetitions,
// the median among them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "AllocationCount.h"
#include "app/GamePacket.h"
#include "app/MobileApp.h"
#include "group/Party.h"
#include "group/Raids.h"
#include "platform/core/Text.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;

// Times `step` in every iteration and reports its allocations.
template <class Step>
void Measure(benchmark::State& state, Step&& step) {
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        step();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        allocations += bench::Allocations() - before;
    }
    bench::ReportAllocationsPerFrame(state, allocations);
}

void BM_PartyVitalsSameBuffs(benchmark::State& state) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld(Player);
    app.HandleGameWindowPacket(GamePacket("pinit 2 1|4021|1|55|Aria^Vel|0|1|2 1|4022|2|48|Brin|0|0|4"));
    headless.Step();
    // Two packets a row, each with other vitals and the same four buffs.
    const GamePacket packets[] = {GamePacket("pst 1 4021 1 80 60 0 0 1 2 3 4"),
                                  GamePacket("pst 1 4021 1 45 55 0 0 4 3 2 1"),
                                  GamePacket("pst 1 4022 2 15 90 0 0 2"), GamePacket("pst 1 4022 2 65 80 0 0 2")};
    for (const GamePacket& packet : packets) app.party->HandlePartyPacket(packet);
    const std::uint64_t vitals = app.party->vitalsWrites;
    const std::uint64_t buffs = app.party->buffWrites;
    std::size_t next = 0;
    Measure(state, [&] { app.party->HandlePartyPacket(packets[next++ % std::size(packets)]); });
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["vitals_writes_per_packet"] = static_cast<double>(app.party->vitalsWrites - vitals) / iterations;
    state.counters["buff_writes_per_packet"] = static_cast<double>(app.party->buffWrites - buffs) / iterations;
}
BENCHMARK(BM_PartyVitalsSameBuffs)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_RaidHudFortyMembers(benchmark::State& state) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld(Player);
    std::string membership = "raid 0";
    std::string roster = "rdlst 1 2 3";
    for (int i = 0; i < 40; ++i) {
        const int id = i == 0 ? Player : 5000 + i;
        membership += Text::Format(" {0}", id);
        roster += Text::Format(" {0}.0.{1}.0.Raider{2}.{3}.{4}", 30 + i, i % 5, i, i % 2, id);
    }
    for (const std::string& line : {membership, std::string("raid 2 77"), roster, std::string("raid 5 1"),
                                    std::string("raidmbf 12 5 2 1 3 3 40"), std::string("evnt 1 0 36000 36000")}) {
        app.HandleGameWindowPacket(GamePacket(line));
    }
    headless.Step();
    // Every member's vitals, another set each second.
    std::vector<GamePacket> seconds;
    for (int s = 0; s < 8; ++s) {
        std::string line = "raid 3";
        for (int i = 0; i < 40; ++i) {
            line += Text::Format(" {0}.{1}.{2}", i == 0 ? Player : 5000 + i, (i * 7 + s * 13) % 101, (i * 3 + s) % 101);
        }
        seconds.emplace_back(line);
    }
    std::size_t next = 0;
    Measure(state, [&] {
        app.HandleGameWindowPacket(seconds[next++ % seconds.size()]);
        headless.Advance(1);
    });
    if (app.raids->raidVitals.size() != 40) state.SkipWithError("the rows do not show vitals");
}
BENCHMARK(BM_RaidHudFortyMembers)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvel
