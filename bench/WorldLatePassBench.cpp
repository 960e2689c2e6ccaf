// The world's late pass on the main thread: map 1 shown with the local player and 200 registered actors (NPCs and
// monsters as capsules, on walkable cells around the spawn) under the following camera. The player steps one cell
// every 0.25 s, so the camera keeps following, and every frame a fifteenth of the actors starts a walk to a
// neighbouring cell and back, so that most of them are moving at any time; the scene is drawn for the recording
// renderer.
// Timed: MobileWorld::LateUpdate alone, between two probes whose late steps run just before and just after it.
// Reported: the late pass per frame (the aggregates of 10 repetitions, the median among them) and allocations per
// frame in what is timed, after warm-up. BM_ActorSpritesLatePass times the late pass of the sprite scene;
// BM_ActorSpritesRecorded adds the recording renderer's draw list of the frame (culling, sorting groups, sort) and
// reports the sprites drawn; BM_ActorSpritesGl adds drawing the frame with the GL scene renderer on headless EGL up
// to glFinish and reports its draw calls.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "AllocationCount.h"
#include "LateProbe.h"
#include "WorldActors.h"
#include "content/MobileContentAssets.h"
#include "platform/engine/Component.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/GlSceneRenderer.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/RecordingSceneRenderer.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

using bench::Allocations;
using bench::LateProbe;
using Clock = std::chrono::steady_clock;

constexpr int Actors = 200;
constexpr Cell Spawn{48, 52};
constexpr double FrameSeconds = 1.0 / 60;
constexpr float StepSeconds = 0.25f;

// Visual number of the NPCs and monsters: none of our libraries, so they stand as capsules.
constexpr std::int32_t CapsuleVisual = 999;

MobilePlayerAppearance GearedLook(int i) {
    MobilePlayerAppearance look;
    look.Class = i % 5;
    look.Gender = i / 5 % 2;
    look.Hair = i % 4;
    look.HairColor = i % 10;
    const std::int32_t weapons[5] = {4, 1, 2, 3, 4};
    look.Gear = {.Armor = i % 2 ? 21 : 22, .Hat = 31, .Mask = 34, .Secondary = 11, .Primary = weapons[look.Class]};
    return look;
}

std::int32_t TypeOf(int index) {
    return index % 3 == 0 ? 2 : 3;
}

struct WorldScene {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
    std::unique_ptr<scene::RecordingSceneRenderer> recorder;
    Clock::duration recorded{};    // the recording renderer's time in the last frame
    long recordedAllocations = 0;  // and its allocations
    Clock::time_point before, after;
    long allocationsBefore = 0, allocationsAfter = 0;
    int frame = 0;
    std::vector<Cell> homes;
    bool players;

    // Type 1 actors with sprites when `players`, else NPCs and monsters as capsules.
    explicit WorldScene(bool players = false) : players(players) {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        SceneObject& object = engine.CreateObject("Quorvel Mobile");
        world = &object.AddComponent<MobileWorld>();
        object.AddComponent<LateProbe>(MobileWorld::LateOrder - 1, before, allocationsBefore);
        object.AddComponent<LateProbe>(MobileWorld::LateOrder + 1, after, allocationsAfter);
        if (!world->ShowMap(1, 77, {}, Spawn, 2)) throw std::runtime_error("map 1 is not there");
        if (players) {
            homes = bench::PlaceActorsAround(*world, Spawn, Actors, [this](std::int32_t placed, Cell cell) {
                world->PlacePlayerActor(1000 + placed, cell.x, cell.y, placed % 8, GearedLook(placed), false);
                if (!world->PlayerActor(1000 + placed)->Sprite()) throw std::runtime_error("no sprite library");
            });
        } else {
            homes = bench::PlaceActorsAround(*world, Spawn, Actors, [this](std::int32_t placed, Cell cell) {
                world->PlaceActor(TypeOf(placed), 1000 + placed, cell.x, cell.y, CapsuleVisual, placed % 8,
                                  std::nullopt, false);
            });
        }
        recorder = std::make_unique<scene::RecordingSceneRenderer>(engine.GetScene());
        engine.AddFrameHook(FramePhase::Render, [this] {
            const long allocations = Allocations();
            const auto start = Clock::now();
            recorder->RenderScene(1280, 720);
            recorded = Clock::now() - start;
            recordedAllocations = Allocations() - allocations;
        });
    }
    ~WorldScene() { MobileContentAssets::Attach({}); }

    // Allocations of the last frame's late pass.
    long LatePassAllocations() const { return allocationsAfter - allocationsBefore; }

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
            world->MoveActor(players ? 1 : TypeOf(static_cast<int>(i)), 1000 + static_cast<std::int32_t>(i),
                             home.x + dx, home.y, 4);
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
        allocations += scene.LatePassAllocations();
    }
    bench::ReportAllocationsPerFrame(state, allocations);
    state.counters["actors"] = static_cast<double>(scene.world->actors.size());
}
BENCHMARK(BM_WorldLatePass)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_ActorSpritesLatePass(benchmark::State& state) {
    WorldScene scene(true);
    for (int i = 0; i < 120; ++i) scene.Frame();
    long allocations = 0;
    for (auto _ : state) {
        scene.Frame();
        state.SetIterationTime(std::chrono::duration<double>(scene.after - scene.before).count());
        allocations += scene.LatePassAllocations();
    }
    bench::ReportAllocationsPerFrame(state, allocations);
    state.counters["actors"] = static_cast<double>(scene.world->actors.size());
}
BENCHMARK(BM_ActorSpritesLatePass)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_ActorSpritesRecorded(benchmark::State& state) {
    WorldScene scene(true);
    for (int i = 0; i < 120; ++i) scene.Frame();
    long allocations = 0;
    for (auto _ : state) {
        scene.Frame();
        state.SetIterationTime(std::chrono::duration<double>(scene.after - scene.before + scene.recorded).count());
        allocations += scene.LatePassAllocations() + scene.recordedAllocations;
    }
    bench::ReportAllocationsPerFrame(state, allocations);
    state.counters["sprites_drawn"] = static_cast<double>(scene.recorder->Frames().at(0).transparent.size());
}
BENCHMARK(BM_ActorSpritesRecorded)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

void BM_ActorSpritesGl(benchmark::State& state) {
    static HeadlessGlContext context;
    WorldScene scene(true);
    OffscreenTarget target(1280, 720);
    Renderer renderer;
    GlSceneRenderer gl(scene.engine.GetScene(), scene.engine.GetDevice(), renderer.Textures());
    renderer.SetSceneRenderer(&gl);
    ui::DrawList ui;
    auto draw = [&] {
        renderer.RenderFrame(target.Target(), ui, 1, {0, 0, 0, 1});
        glFinish();
    };
    for (int i = 0; i < 60; ++i) {
        scene.Frame();
        draw();
    }
    long allocations = 0;
    for (auto _ : state) {
        scene.Frame();
        const long drawing = Allocations();
        const auto start = Clock::now();
        draw();
        state.SetIterationTime(
            std::chrono::duration<double>(scene.after - scene.before + (Clock::now() - start)).count());
        allocations += scene.LatePassAllocations() + Allocations() - drawing;
    }
    bench::ReportAllocationsPerFrame(state, allocations);
    state.counters["draw_calls"] = gl.DrawCalls();
}
BENCHMARK(BM_ActorSpritesGl)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvel
