// The world's late pass on the main thread: map 1 shown with the local player and 200 registered actors (NPCs and
// monsters as capsules, on walkable cells around the spawn) under the following camera. The player steps one cell
// every 0.25 s, so the camera keeps following, and every frame a fifteenth of the actors starts a walk to a
// neighbouring cell and back, so that most of them are moving at any time; the scene is drawn for the recording
// renderer.
// Timed: MobileWorld::LateUpdate alone, between two probes whose late steps run just before and just after it.
// Reported: the late pass per frame (the aggregates of 10 repetitions, the median among them) and allocations per
// late pass after warm-up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "AllocationCount.h"
#include "WorldActors.h"
#include "content/MobileContentAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/RecordingSceneRenderer.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using bench::Allocations;
using Clock = std::chrono::steady_clock;

constexpr int Actors = 200;
constexpr Cell Spawn{48, 52};
constexpr double FrameSeconds = 1.0 / 60;
constexpr float StepSeconds = 0.25f;

// Marks the moment its late step runs, with the allocations made so far.
class LateProbe final : public Component {
public:
    LateProbe(int order, Clock::time_point& at, long& allocations) : at_(at), allocations_(allocations) {
        SetLateUpdateOrder(order);
    }

protected:
    void LateUpdate() override {
        allocations_ = Allocations();
        at_ = Clock::now();
    }

private:
    Clock::time_point& at_;
    long& allocations_;
};

struct WorldScene {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
    std::unique_ptr<scene::RecordingSceneRenderer> recorder;
    Clock::time_point before, after;
    long allocationsBefore = 0, allocationsAfter = 0;
    int frame = 0;
    std::vector<Cell> homes;

    WorldScene() {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        SceneObject& object = engine.CreateObject("Quorvel Mobile");
        world = &object.AddComponent<MobileWorld>();
        object.AddComponent<LateProbe>(MobileWorld::LateOrder - 1, before, allocationsBefore);
        object.AddComponent<LateProbe>(MobileWorld::LateOrder + 1, after, allocationsAfter);
        if (!world->ShowMap(1, 77, {}, Spawn, 2)) throw std::runtime_error("map 1 is not there");
        homes = bench::PlaceActorsAround(*world, Spawn, Actors);
        recorder = std::make_unique<scene::RecordingSceneRenderer>(engine.GetScene());
        engine.AddFrameHook(FramePhase::Render, [this] { recorder->RenderScene(1280, 720); });
    }
    ~WorldScene() { MobileContentAssets::Attach({}); }

    // One engine frame; every 15th starts the player's next step along a row of cells and back.
    void Frame() {
        const int round = frame / 15;
        if (frame % 15 == 0) {
            const int column = round % 8;
            world->MovePlayer(Spawn.x + (column < 4 ? column : 8 - column), Spawn.y, StepSeconds);
        }
        for (std::size_t i = static_cast<std::size_t>(frame % 15); i < homes.size(); i += 15) {
            const Cell home = homes[i];
            const std::int32_t dx = round % 2 == 0 && world->navigation.IsWalkable(home.x + 1, home.y) ? 1 : 0;
            world->MoveActor(i % 3 == 0 ? 2 : 3, 1000 + static_cast<std::int32_t>(i), home.x + dx, home.y, 4);
        }
        ++frame;
        runner.Step(1, FrameSeconds);
    }
};

void BM_WorldLatePass(benchmark::State& state) {
    WorldScene scene;
    for (int i = 0; i < 120; ++i) scene.Frame();  // warm-up: caches of cell positions and draw lists fill
    long allocations = 0;
    for (auto _ : state) {
        scene.Frame();
        state.SetIterationTime(std::chrono::duration<double>(scene.after - scene.before).count());
        allocations += scene.allocationsAfter - scene.allocationsBefore;
    }
    state.counters["actors"] = static_cast<double>(scene.world->actors.size());
    state.counters["allocs_per_pass"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WorldLatePass)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvel
