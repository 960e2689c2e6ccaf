// Sprite actors walking under a moving camera, main thread: map 1 shown with the local player and 200 player actors
// of our art in full gear (body, armour, hair, hat, mask, off-hand piece and weapon: seven body layers, and the
// shadow), on walkable cells around the spawn. The player steps one cell every 0.25 s along a row and back, so the
// camera follows; every frame a fifteenth of the actors starts a walk to a neighbouring cell and back, so most of
// them walk, turn and change frames at any time.
// BM_ActorSpritesLatePass times MobileWorld::LateUpdate (moves, clip choice, frames, placement of every actor)
// between two probes; BM_ActorSpritesRecorded adds the recording renderer's draw list (culling, sorting groups,
// sort) of the frame; BM_ActorSpritesGl draws the frame with the GL scene renderer on headless EGL (to glFinish).
// Reported: medians of 10 repetitions, the sprites drawn and, for GL, the draw calls.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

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

using Clock = std::chrono::steady_clock;

constexpr int Actors = 200;
constexpr Cell Spawn{48, 52};
constexpr double FrameSeconds = 1.0 / 60;
constexpr float StepSeconds = 0.25f;

class LateProbe final : public Component {
public:
    LateProbe(int order, Clock::time_point& at) : at_(at) { SetLateUpdateOrder(order); }

protected:
    void LateUpdate() override { at_ = Clock::now(); }

private:
    Clock::time_point& at_;
};

MobilePlayerAppearance Look(int i) {
    MobilePlayerAppearance look;
    look.Class = i % 5;
    look.Gender = i / 5 % 2;
    look.Hair = i % 2;
    look.HairColor = i % 10;
    const std::int32_t weapons[5] = {4, 1, 2, 3, 4};
    look.Gear = {.Armor = i % 2 ? 21 : 22, .Hat = 31, .Mask = 34, .Secondary = 11, .Primary = weapons[look.Class]};
    return look;
}

struct ActorScene {
    HeadlessRunner runner{{1280, 720}};
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
    Clock::time_point before, after;
    int frame = 0;
    std::vector<Cell> homes;

    ActorScene() {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        SceneObject& object = engine.CreateObject("Quorvel Mobile");
        world = &object.AddComponent<MobileWorld>();
        object.AddComponent<LateProbe>(MobileWorld::LateOrder - 1, before);
        object.AddComponent<LateProbe>(MobileWorld::LateOrder + 1, after);
        if (!world->ShowMap(1, 77, Look(0), Spawn, 2)) throw std::runtime_error("map 1 is not there");
        int placed = 0;
        for (int ring = 1; placed < Actors; ++ring) {
            for (int y = Spawn.y - ring; y <= Spawn.y + ring && placed < Actors; ++y) {
                for (int x = Spawn.x - ring; x <= Spawn.x + ring && placed < Actors; ++x) {
                    if (std::max(std::abs(x - Spawn.x), std::abs(y - Spawn.y)) != ring) continue;
                    if (!world->navigation.IsWalkable(x, y)) continue;
                    world->PlacePlayerActor(1000 + placed, x, y, placed % 8, Look(placed), false);
                    if (!world->PlayerActor(1000 + placed)->Sprite()) throw std::runtime_error("no sprite library");
                    homes.push_back({x, y});
                    ++placed;
                }
            }
        }
    }
    ~ActorScene() { MobileContentAssets::Attach({}); }

    void Frame() {
        const int round = frame / 15;
        if (frame % 15 == 0) {
            const int column = round % 8;
            world->MovePlayer(Spawn.x + (column < 4 ? column : 8 - column), Spawn.y, StepSeconds);
        }
        for (std::size_t i = static_cast<std::size_t>(frame % 15); i < homes.size(); i += 15) {
            const Cell home = homes[i];
            const std::int32_t dx = round % 2 == 0 && world->navigation.IsWalkable(home.x + 1, home.y) ? 1 : 0;
            world->MoveActor(1, 1000 + static_cast<std::int32_t>(i), home.x + dx, home.y, 4);
        }
        ++frame;
        runner.Step(1, FrameSeconds);
    }
};

void BM_ActorSpritesLatePass(benchmark::State& state) {
    ActorScene scene;
    for (int i = 0; i < 120; ++i) scene.Frame();
    for (auto _ : state) {
        scene.Frame();
        state.SetIterationTime(std::chrono::duration<double>(scene.after - scene.before).count());
    }
    state.counters["actors"] = static_cast<double>(scene.world->actors.size());
}
BENCHMARK(BM_ActorSpritesLatePass)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_ActorSpritesRecorded(benchmark::State& state) {
    ActorScene scene;
    scene::RecordingSceneRenderer recorder(scene.engine.GetScene());
    double listSeconds = 0;
    scene.engine.AddFrameHook(FramePhase::Render, [&] {
        const auto start = Clock::now();
        recorder.RenderScene(1280, 720);
        listSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    });
    for (int i = 0; i < 120; ++i) scene.Frame();
    for (auto _ : state) {
        scene.Frame();
        state.SetIterationTime(std::chrono::duration<double>(scene.after - scene.before).count() + listSeconds);
    }
    state.counters["sprites_drawn"] = static_cast<double>(recorder.Frames().at(0).transparent.size());
}
BENCHMARK(BM_ActorSpritesRecorded)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_ActorSpritesGl(benchmark::State& state) {
    static HeadlessGlContext context;
    ActorScene scene;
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
    for (auto _ : state) {
        scene.Frame();
        const auto start = Clock::now();
        draw();
        state.SetIterationTime(std::chrono::duration<double>(scene.after - scene.before).count() +
                               std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["draw_calls"] = gl.DrawCalls();
}
BENCHMARK(BM_ActorSpritesGl)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvel
