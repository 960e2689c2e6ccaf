// A whole frame of the application in the world on the main thread: the headless app on map 1 with 200 NPCs and
// monsters around the spawn, the joystick held so the predicted walk steps and batches "walk" packets (turning
// back every second), and every frame "mv" lines for a fifteenth of the actors coming in through the connection
// queue to a neighbouring cell and back; the scene drawn for the recording renderer.
// Timed: the frame's packets queued on the connection (the copy a real connection's read makes of each) and one
// engine frame (packets, world update with the prediction, the world's late pass, HUD, UI layout and the recorded
// scene); the lines themselves are written before, as the server's work. Reported: the frame time (aggregates of 10
// repetitions, the median among them), packets per frame and allocations per frame after warm-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "app/MobileApp.h"
#include "platform/core/Text.h"
#include "platform/engine/Engine.h"
#include "platform/scene/RecordingSceneRenderer.h"
#include "play/Movement.h"
#include "support/HeadlessApp.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr int Actors = 200;
constexpr std::int32_t Player = 77;
constexpr double FrameSeconds = 1.0 / 60;

struct WorldFrames {
    HeadlessApp headless;
    MobileApp& app = headless.App();
    RecordingConnection& connection = headless.EnterWorld(Player);
    std::unique_ptr<scene::RecordingSceneRenderer> recorder;
    std::vector<Cell> homes;
    std::vector<std::string> lines;  // the next frame's packets
    int frame = 0;
    long packets = 0;

    WorldFrames() {
        if (!app.worldLoaded) throw std::runtime_error("map 1 is not there");
        const Cell spawn = HeadlessApp::EntryCell;
        connection.Receive(Text::Format("cond 1 {0} 0 0 10", Player));
        int placed = 0;
        for (int ring = 2; placed < Actors; ++ring) {
            for (int y = spawn.y - ring; y <= spawn.y + ring && placed < Actors; ++y) {
                for (int x = spawn.x - ring; x <= spawn.x + ring && placed < Actors; ++x) {
                    if (std::max(std::abs(x - spawn.x), std::abs(y - spawn.y)) != ring) continue;
                    if (!app.world->navigation.IsWalkable(x, y)) continue;
                    const std::int32_t type = placed % 3 == 0 ? 2 : 3;
                    connection.Receive(
                        Text::Format("in {0} 1 {1} {2} {3} {4} 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0 A", type,
                                     1000 + placed, x, y, placed % 8));
                    homes.push_back({x, y});
                    ++placed;
                }
            }
        }
        headless.Step();
        if (app.world->actors.size() != static_cast<std::size_t>(Actors)) throw std::runtime_error("actors missing");
        recorder = std::make_unique<scene::RecordingSceneRenderer>(app.GetEngine().GetScene());
        app.GetEngine().AddFrameHook(FramePhase::Render, [this] { recorder->RenderScene(1280, 720); });
        app.movement->TakeJoystick(1);
    }

    // The input of the next frame: the joystick and the server's lines.
    void Prepare() {
        const int round = frame / 15;
        // The joystick turns back every second, so the player walks to and fro near the spawn.
        app.movement->SetJoystickOffset({(frame / 60) % 2 == 0 ? 1.0f : -1.0f, 0});
        lines.clear();
        for (std::size_t i = static_cast<std::size_t>(frame % 15); i < homes.size(); i += 15) {
            const Cell home = homes[i];
            const std::int32_t dx = round % 2 == 0 && app.world->navigation.IsWalkable(home.x + 1, home.y) ? 1 : 0;
            lines.push_back(Text::Format("mv {0} {1} {2} {3} 4", i % 3 == 0 ? 2 : 3, 1000 + i, home.x + dx, home.y));
        }
    }

    void Frame() {
        connection.Receive(lines);
        packets += static_cast<long>(lines.size());
        ++frame;
        headless.Runner().Step(1, FrameSeconds);
        connection.ForgetSent();
    }
};

void BM_MovementFrame(benchmark::State& state) {
    WorldFrames frames;
    for (int i = 0; i < 120; ++i) {  // warm-up
        frames.Prepare();
        frames.Frame();
    }
    frames.packets = 0;
    const int first = frames.frame;
    long allocations = 0;
    for (auto _ : state) {
        frames.Prepare();
        const long before = bench::Allocations();
        const auto start = std::chrono::steady_clock::now();
        frames.Frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        allocations += bench::Allocations() - before;
    }
    bench::ReportAllocationsPerFrame(state, allocations);
    state.counters["actors"] = static_cast<double>(frames.app.world->actors.size());
    state.counters["moves_per_frame"] = static_cast<double>(frames.packets) / (frames.frame - first);
}
BENCHMARK(BM_MovementFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvel
