// The character window and the companions on the main thread of the headless app in the world on map 1.
// BM_CharacterWindowBurst: the window open on its Character tab (worn gear, stats and a companion sheet shown);
// each frame two "sc" packets and an "equip" arrive through the window stage of routing, then one engine frame
// runs. Timed: the three packets and the frame. Reported: the frame time and the tab's redraws per frame, which
// the coalescing keeps at exactly one.
// BM_CompanionUpdate: 200 NPCs and monsters around the spawn and three granted companions defending the player,
// who steps a cell to and fro every frame, so that every companion plans and steps. Timed: UpdateCompanionControl
// alone (their routes on the walk grid and the batch of steps). Reported: its time per frame and the steps sent
// per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/MobileApp.h"
#include "combat/Companions.h"
#include "combat/Equipment.h"
#include "platform/core/Text.h"
#include "play/Movement.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr int Actors = 200;
constexpr int Companions = 3;

void BM_CharacterWindowBurst(benchmark::State& state) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    headless.EnterWorld(Player);
    app.HandleGameWindowPacket(
        GamePacket("sc_p 0 901 4001 3 80 120 0 0 6 9 12 2 120 0 9 4 7 3 5 0 0 0 0 0 60 60 40 40 0 400"));
    app.equipment->OpenEquipment();
    headless.Step();
    if (!app.equipment->equipmentContent) throw std::runtime_error("the window did not open");
    const GamePacket stats("sc 1 2 10 18 20 4 150 0 0 8 12 15 2 120 3 16 8 14 6 12 2 3 4 5");
    const GamePacket worn("equip 0.1.0.0 1.21.3.5 2.31.0.0 7.42.0.0 12.61.0.0");
    const std::uint64_t before = app.equipment->equipmentRedraws;
    for (auto _ : state) {
        app.HandleGameWindowPacket(stats);
        app.HandleGameWindowPacket(stats);
        app.HandleGameWindowPacket(worn);
        headless.Step();
    }
    state.counters["redraws_per_frame"] =
        static_cast<double>(app.equipment->equipmentRedraws - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CharacterWindowBurst)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_CompanionUpdate(benchmark::State& state) {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(Player);
    const Cell spawn = HeadlessApp::EntryCell;
    int placed = 0;
    for (int ring = 3; placed < Actors; ++ring) {
        for (int y = spawn.y - ring; y <= spawn.y + ring && placed < Actors; ++y) {
            for (int x = spawn.x - ring; x <= spawn.x + ring && placed < Actors; ++x) {
                if (std::max(std::abs(x - spawn.x), std::abs(y - spawn.y)) != ring) continue;
                if (!app.world->navigation.IsWalkable(x, y)) continue;
                connection.Receive(Text::Format("in {0} 1 {1} {2} {3} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0 A",
                                                placed % 3 == 0 ? 2 : 3, 1000 + placed, x, y));
                ++placed;
            }
        }
    }
    for (int i = 0; i < Companions; ++i) {
        const std::int32_t id = 4001 + i;
        connection.Receive(Text::Format("in 2 901 {0} {1} {2} 2 100 100 0 0 1 {3} 1 0 -1 Pup 0 -1 0 0 0 0 0 0", id,
                                        spawn.x - 2, spawn.y - 1 + i, Player));
        connection.Receive(Text::Format("cond 2 {0} 0 0 10", id));
        connection.Receive(Text::Format("ctl 2 {0} 3", id));
    }
    headless.Step();
    if (app.companions->controlledCompanions.size() != Companions) throw std::runtime_error("companions missing");
    // The player's side of the walk: the companions chase a cell that moves every frame.
    const Cell ends[2] = {{spawn.x + 4, spawn.y}, {spawn.x - 4, spawn.y}};
    double now = headless.Now();
    long steps = 0;
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        app.movement->predictedCell = ends[(frame / 30) % 2];
        now += 0.25;
        ++frame;
        state.ResumeTiming();
        app.companions->UpdateCompanionControl(now);
        state.PauseTiming();
        steps += static_cast<long>(app.companions->companionMoves.size());
        // The server's side of a step: the sprites arrived where they were sent.
        for (const Companions::CompanionMove& move : app.companions->companionMoves) {
            app.world->MoveActor(2, move.Id, move.To.x, move.To.y, 0);
        }
        state.ResumeTiming();
    }
    state.counters["steps_per_frame"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CompanionUpdate)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvel
