// The main thread's scene frame: 200 actors, each a sorting group of 8 body-layer sprites, walking over a mirrored
// map mesh of 51,200 triangles under the map camera. One frame runs the engine's steps (the actors move and turn to
// the camera), then builds the camera's draw list for the recording renderer: transforms, culling, sorting and
// submission. Reported: time per frame, items drawn, and allocations per frame after warm-up (expected 0). The same
// frame is also drawn by the GL scene renderer, for its draw calls and frame time.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/render/GlSceneRenderer.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/RecordingSceneRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneMath.h"
#include "platform/scene/ScenePass.h"
#include "platform/scene/SortingGroup.h"
#include "platform/scene/SpriteRenderer.h"

namespace quorvel::scene {
namespace {

using bench::Allocations;

constexpr int Actors = 200;
constexpr int LayersPerActor = 8;
constexpr int MapCells = 160;  // 160 × 160 cells of two triangles: 51,200

// A rolling height field of MapCells² quads, 0.5 units a cell.
std::shared_ptr<const Mesh> MapMesh() {
    auto mesh = std::make_shared<Mesh>();
    for (int z = 0; z <= MapCells; ++z) {
        for (int x = 0; x <= MapCells; ++x) {
            const float wx = 0.5f * static_cast<float>(x - MapCells / 2);
            const float wz = 0.5f * static_cast<float>(z - MapCells / 2);
            mesh->positions.emplace_back(wx, 0.6f * std::sin(wx * 0.3f) * std::cos(wz * 0.2f), wz);
            mesh->normals.emplace_back(0, 1, 0);
            mesh->uvs.emplace_back(static_cast<float>(x) / MapCells, static_cast<float>(z) / MapCells);
        }
    }
    for (int z = 0; z < MapCells; ++z) {
        for (int x = 0; x < MapCells; ++x) {
            const auto a = static_cast<std::uint32_t>(z * (MapCells + 1) + x);
            const std::uint32_t b = a + MapCells + 1;
            // Clockwise seen from above.
            mesh->indices.insert(mesh->indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    }
    mesh->RecalculateBounds();
    return mesh;
}

// Walks every actor a little each frame and turns it to face the camera, as the world's actor pass does.
class Walkers final : public Component {
public:
    Walkers(std::vector<SceneObject*> actors, const Camera& camera) : actors_(std::move(actors)), camera_(camera) {}

protected:
    void Update() override {
        ++frame_;
        const glm::quat facing = camera_.Object().GetTransform().WorldRotation();
        for (std::size_t i = 0; i < actors_.size(); ++i) {
            Transform& transform = actors_[i]->GetTransform();
            const float phase = 0.05f * static_cast<float>(frame_) + static_cast<float>(i);
            const glm::vec3 home = Home(i);
            transform.SetLocalPosition(home + glm::vec3(0.1f * std::sin(phase), 0, 0.1f * std::cos(phase)));
            transform.SetLocalRotation(facing);
        }
    }

public:
    // A 20 × 10 grid over the ground the camera sees around the map's centre.
    static glm::vec3 Home(std::size_t i) {
        const auto column = static_cast<float>(i % 20);
        const auto row = static_cast<float>(i / 20);
        return {-5.0f + 0.5f * column, 0, -3.5f + 0.7f * row};
    }

private:
    std::vector<SceneObject*> actors_;
    const Camera& camera_;
    long frame_ = 0;
};

struct SceneFrame {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    Camera* camera = nullptr;
    std::unique_ptr<RecordingSceneRenderer> recorder;

    // With `record`, the recording renderer keeps each frame's lists.
    explicit SceneFrame(bool record = true) {
        // The map camera: 12° vertical field, clips 3..200, 30 units back from the focus at a 45° pitch.
        SceneObject& view = engine.CreateObject("Mobile Camera");
        camera = &view.AddComponent<Camera>();
        camera->SetFieldOfView(12);
        camera->SetNearClip(3);
        camera->SetFarClip(200);
        const glm::quat rotation = EulerRotation({45, 180, 0});
        view.GetTransform().SetLocalRotation(rotation);
        view.GetTransform().SetLocalPosition(rotation * glm::vec3(0, 0.6f, -30));

        SceneObject& map = engine.CreateObject("Map");
        map.GetTransform().SetLocalScale({-1, 1, 1});
        map.AddComponent<MeshRenderer>(MapMesh());

        auto texture = std::make_shared<ui::Texture>(256, 256, std::vector<std::uint8_t>(256 * 256 * 4, 255));
        auto material = Material::Create("Quorvel/ActorSprite");
        std::vector<SceneObject*> actors;
        for (int a = 0; a < Actors; ++a) {
            SceneObject& actor = engine.CreateObject("Actor " + std::to_string(a));
            actor.GetTransform().SetLocalPosition(Walkers::Home(static_cast<std::size_t>(a)));
            SceneObject& billboard = engine.CreateObject("Body layers", &actor);
            billboard.AddComponent<SortingGroup>();
            for (int layer = 0; layer < LayersPerActor; ++layer) {
                SceneObject& node = engine.CreateObject("Layer " + std::to_string(layer), &billboard);
                auto sprite = std::make_shared<Sprite>();
                sprite->texture = texture;
                sprite->rect = {static_cast<float>(32 * layer), 0, 32, 64};
                sprite->pivot = {0.5f, 0};
                sprite->pixelsPerUnit = 64;
                auto& renderer = node.AddComponent<SpriteRenderer>();
                renderer.SetSprite(std::move(sprite));
                renderer.SetMaterial(material);
                renderer.SetSortingOrder(3 * layer);
            }
            actors.push_back(&actor);
        }
        engine.CreateObject("World").AddComponent<Walkers>(std::move(actors), *camera);
        if (!record) return;
        recorder = std::make_unique<RecordingSceneRenderer>(engine.GetScene());
        engine.AddFrameHook(FramePhase::Render, [this] { recorder->RenderScene(1280, 720); });
    }

    std::size_t Drawn() const {
        const SceneDrawList& list = recorder->Frames().front();
        return list.opaque.size() + list.transparent.size();
    }
};

void ReportAllocations(benchmark::State& state, long before) {
    const long made = Allocations() - before;
    bench::ReportAllocationsPerFrame(state, made);
    if (made != 0) state.SkipWithError("the scene frame allocated after warm-up");
}

void BM_SceneFrame(benchmark::State& state) {
    SceneFrame scene;
    scene.runner.Step(3);  // warm-up: components start, the lists reach their size
    const long before = Allocations();
    for (auto _ : state) scene.runner.Step();
    ReportAllocations(state, before);
    state.counters["items"] = static_cast<double>(scene.Drawn());
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

// The draw pass alone over the same scene standing still (world matrices cached): culling, sorting, submission.
void BM_BuildSceneDrawList(benchmark::State& state) {
    SceneFrame scene;
    scene.runner.Step(3);
    SceneDrawList list;
    BuildSceneDrawList(scene.engine.GetScene(), *scene.camera, list);
    const long before = Allocations();
    for (auto _ : state) {
        BuildSceneDrawList(scene.engine.GetScene(), *scene.camera, list);
        benchmark::DoNotOptimize(list.transparent.data());
    }
    ReportAllocations(state, before);
    state.counters["items"] = static_cast<double>(list.opaque.size() + list.transparent.size());
}
BENCHMARK(BM_BuildSceneDrawList)->Unit(benchmark::kMicrosecond);

// The whole frame drawn by the GL scene renderer into a 1280 × 720 target (EGL surfaceless, Mesa llvmpipe here),
// finished (glFinish) so that the rasteriser's share counts: wall time, since llvmpipe draws on its own threads.
struct GlSceneFrame {
    HeadlessGlContext context;
    OffscreenTarget target{1280, 720};
    Renderer renderer;
    SceneFrame scene{false};
    GlSceneRenderer sceneRenderer{scene.engine.GetScene(), scene.engine.GetDevice(), renderer.Textures()};
    ui::DrawList ui;

    GlSceneFrame() {
        renderer.SetSceneRenderer(&sceneRenderer);
        scene.engine.AddFrameHook(FramePhase::Render, [this] {
            renderer.RenderFrame(target.Target(), ui, 1, {0, 0, 0, 1});
            glFinish();
        });
    }
};

void BM_SceneFrameGl(benchmark::State& state) {
    GlSceneFrame frame;
    frame.scene.runner.Step(3);  // warm-up: programs compiled, the map and the atlas uploaded
    const long before = Allocations();
    for (auto _ : state) frame.scene.runner.Step();
    ReportAllocations(state, before);
    state.counters["draw_calls"] = frame.sceneRenderer.DrawCalls();
}
BENCHMARK(BM_SceneFrameGl)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quorvel::scene
