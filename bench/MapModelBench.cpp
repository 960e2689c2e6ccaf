// The built-in field map as the world uses it: reading its .glb, instantiating it mirrored under a node with its
// collider synced, and downward ground rays against it (the cast behind every cell position and ground pick).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "platform/assets/Assets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/scene/Model.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/Scene.h"

namespace quorvel::scene {
namespace {

std::string FieldMap() {
    std::ifstream in(Assets::FindBuiltInFolder() / "Quorvel/Maps/1.glb", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void BM_ParseMapModel(benchmark::State& state) {
    const std::string glb = FieldMap();
    for (auto _ : state) benchmark::DoNotOptimize(Model::Parse(glb, "Quorvel/Maps/1"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * glb.size()));
}
BENCHMARK(BM_ParseMapModel)->Unit(benchmark::kMillisecond);

void BM_InstantiateMapModel(benchmark::State& state) {
    const auto model = Model::Parse(FieldMap(), "Quorvel/Maps/1");
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    SceneObject& content = engine.CreateObject("World content");
    for (auto _ : state) {
        SceneObject& map = model->Instantiate(content, {0, 0, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1});
        engine.GetScene().Physics().SyncTransforms();
        state.PauseTiming();
        map.Destroy();
        runner.Step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateMapModel)->Unit(benchmark::kMillisecond);

void BM_GroundRayCast(benchmark::State& state) {
    const auto model = Model::Parse(FieldMap(), "Quorvel/Maps/1");
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    model->Instantiate(engine.CreateObject("World content"), {0, 0, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1});
    PhysicsScene& physics = engine.GetScene().Physics();
    physics.SyncTransforms();
    int cell = 0;
    RaycastHit hit;
    for (auto _ : state) {
        // Cell centres across the 96 × 96 grid, as the world casts them.
        const int x = cell % 96, y = (cell / 96) % 96;
        ++cell;
        benchmark::DoNotOptimize(physics.RayCast({(x + 0.5f) * -0.5f, 16, (y + 0.5f) * 0.5f}, {0, -1, 0}, 30, 1u << 8, hit));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GroundRayCast);

}  // namespace
}  // namespace quorvel::scene
