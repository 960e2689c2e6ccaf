// Effect players in the world's late step on the main thread: map 1 shown with the local player and 200 creatures
// (sprites of our art, on walkable cells around the spawn) under the following camera, and 20 portal effects of ours
// standing among them, each spraying its emitter at full capacity (48 particles alive, re-spawned as they die) over
// its turning pool and pulsing rim. Every frame a fifteenth of the creatures starts a walk to a neighbouring cell and
// back. With accessories (argument 1) every creature also wears upgrade wings (our ten models in turn, each an
// endless effect player with its sparkles) and armour of a glowing grade (our six armour effects in turn, each
// spawned every 5 s with its orbiting motes).
// Timed: the world's late pass followed by the 20 effect players' late steps, between two probes whose late steps
// run just before and just after them. Reported: that time per frame (the aggregates of 10 repetitions, the median
// among them), the particles alive and the allocations per frame after warm-up.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "LateProbe.h"
#include "WorldActors.h"
#include "content/MobileContentAssets.h"
#include "platform/assets/AssetType.h"
#include "platform/engine/Component.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Model.h"
#include "world/MobilePortalEffect.h"
#include "world/MobileWorld.h"
#include "world/SceneSearch.h"

namespace quorvel {
namespace {

using bench::LateProbe;
using Clock = std::chrono::steady_clock;

constexpr int Actors = 200;
constexpr int Effects = 20;
constexpr Cell Spawn{48, 52};
constexpr double FrameSeconds = 1.0 / 60;

struct EffectScene {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
    std::vector<MobilePortalEffect*> effects;
    std::vector<Cell> homes;
    Clock::time_point before, after;
    long allocationsBefore = 0, allocationsAfter = 0;
    int frame = 0;

    explicit EffectScene(bool accessories) {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        SceneObject& object = engine.CreateObject("Quorvel Mobile");
        world = &object.AddComponent<MobileWorld>();
        object.AddComponent<LateProbe>(MobileWorld::LateOrder - 1, before, allocationsBefore);
        object.AddComponent<LateProbe>(MobilePortalEffect::LateOrder + 1, after, allocationsAfter);
        if (!world->ShowMap(1, 77, {}, Spawn, 2)) throw std::runtime_error("map 1 is not there");
        homes = bench::PlaceActorsAround(*world, Spawn, Actors);
        if (accessories) {
            // Grades giving the armour effects 3034, 3025, 3028, 3032, 3002 and 3035.
            const MobileEquipmentGrade grades[] = {{1, 1}, {1, 2}, {3, 5}, {1, 9}, {1, 10}, {7, 10}};
            for (int i = 0; i < Actors; ++i) {
                MobileSceneActor* actor = world->FindActor(i % 3 == 0 ? 2 : 3, 1000 + i);
                if (!actor) throw std::runtime_error("an actor is missing");
                actor->WingEffectId = 1200 + i % 10;
                actor->SetEquipmentGrades({}, grades[i % 6]);
            }
        }
        const std::string path = std::string(MobileWorld::PortalEffects) + "810";
        const auto bytes = MobileContentAssets::LoadBuiltIn(path, AssetType::Model);
        if (!bytes) throw std::runtime_error("no portal effect");
        const auto model = scene::Model::Parse(*bytes, path);
        for (int i = 0; i < Effects; ++i) {
            const Cell cell = homes[static_cast<std::size_t>(i * Actors / Effects)];
            SceneObject& node = model->Instantiate(*world->content, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1));
            node.GetTransform().SetWorldPosition(world->Position(cell.x, cell.y));
            auto* effect = FindInSubtree<MobilePortalEffect>(node);
            for (auto& layer : effect->layers) {
                if (!layer.Emitter) continue;
                layer.Emitter->Capacity = MobilePortalEffect::MaxParticles;
                layer.Emitter->FirstCount = MobilePortalEffect::MaxParticles;
                // Every particle lives 2 s and a dead one is re-spawned by the next frame's emission.
                layer.Emitter->Rate = MobilePortalEffect::MaxParticles;
                layer.Emitter->Delay = 16;
                layer.Emitter->DelayVariance = 0;
                layer.Emitter->Life = 2000;
                layer.Emitter->LifeVariance = 0;
            }
            effect->Face(world->view, std::nullopt, 0, false);
            effects.push_back(effect);
        }
    }
    ~EffectScene() { MobileContentAssets::Attach({}); }

    void Frame() {
        const int round = frame / 15;
        for (std::size_t i = static_cast<std::size_t>(frame % 15); i < homes.size(); i += 15) {
            const Cell home = homes[i];
            const std::int32_t dx = round % 2 == 0 && world->navigation.IsWalkable(home.x + 1, home.y) ? 1 : 0;
            world->MoveActor(i % 3 == 0 ? 2 : 3, 1000 + static_cast<std::int32_t>(i), home.x + dx, home.y, 4);
        }
        ++frame;
        runner.Step(1, FrameSeconds);
    }

    std::size_t Particles() const {
        std::size_t live = 0;
        for (const MobilePortalEffect* effect : effects) {
            for (std::size_t i = 0; i < effect->layers.size(); ++i) live += effect->LiveParticles(i);
        }
        return live;
    }
};

void BM_EffectPlayersWithActors(benchmark::State& state) {
    EffectScene scene(state.range(0) != 0);
    for (int i = 0; i < 120; ++i) scene.Frame();  // warm-up: every pool filled, caches warm
    long allocations = 0;
    std::size_t particles = 0;
    for (auto _ : state) {
        scene.Frame();
        state.SetIterationTime(std::chrono::duration<double>(scene.after - scene.before).count());
        allocations += scene.allocationsAfter - scene.allocationsBefore;
        particles += scene.Particles();
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["actors"] = static_cast<double>(scene.world->actors.size());
    state.counters["particles"] = static_cast<double>(particles) / iterations;
    bench::ReportAllocationsPerFrame(state, allocations);
}
BENCHMARK(BM_EffectPlayersWithActors)
    ->ArgName("accessories")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvel
