// Picking under a tap on the main thread: map 1 shown at 1280 × 720 with the local player and 200 registered
// actors (NPCs and monsters as capsules, on walkable cells around the spawn) under the default camera, the scene
// advanced once so that every actor has its screen bounds.
// Timed: one MobileWorld::PickActor per iteration, the taps cycling through 400 viewport points: the body centre
// of each actor and the point halfway between it and the next one (in a crowd this dense both land on someone,
// often among overlapping neighbours, so every actor's bounds are tested and compared).
// Reported: the time per pick (the aggregates of 10 repetitions, the median among them), how many of the taps
// picked an actor, and allocations per pick.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "AllocationCount.h"
#include "WorldActors.h"
#include "content/MobileContentAssets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr int Actors = 200;
constexpr Cell Spawn{48, 52};

void BM_PickActor(benchmark::State& state) {
    HeadlessRunner runner({1280, 720});
    Engine& engine = runner.GetEngine();
    MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
    MobileWorld& world = engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
    if (!world.ShowMap(1, 77, {}, Spawn, 2)) throw std::runtime_error("map 1 is not there");
    bench::PlaceActorsAround(world, Spawn, Actors);
    runner.Step();

    std::vector<glm::vec2> taps;
    std::vector<glm::vec2> bodies;
    for (const auto& [key, actor] : world.actors) {
        const glm::vec3 middle = (actor->Transform.GetTransform().WorldPosition() + actor->HeadPoint()) * 0.5f;
        bodies.push_back(glm::vec2(world.view->WorldToViewportPoint(middle)));
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        taps.push_back(bodies[i]);
        taps.push_back((bodies[i] + bodies[(i + 1) % bodies.size()]) * 0.5f);
    }

    std::size_t next = 0;
    long picked = 0;
    const long allocationsBefore = bench::Allocations();
    for (auto _ : state) {
        const ActorKey key = world.PickActor(taps[next]);
        benchmark::DoNotOptimize(key);
        picked += key.id != 0;
        next = (next + 1) % taps.size();
    }
    const long allocations = bench::Allocations() - allocationsBefore;
    state.counters["actors"] = static_cast<double>(world.actors.size());
    state.counters["hit_share"] = static_cast<double>(picked) / static_cast<double>(state.iterations());
    state.counters["allocs_per_pick"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    MobileContentAssets::Attach({});
}
BENCHMARK(BM_PickActor)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace quorvel
