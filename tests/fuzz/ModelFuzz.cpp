// Fuzz target: the glTF model reader on arbitrary bytes. Only FormatError may escape a refusal, and an accepted
// model must instantiate (its unknown components skipped) and be cast against without failing.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/core/Errors.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/scene/Model.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/Scene.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Models are assets of a pack, up to a few MiB.
    return quorvel::fuzz::Setup(argc, argv, 4 * 1024 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    std::shared_ptr<const scene::Model> model;
    try {
        model = scene::Model::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "Fuzz/Model");
    } catch (const FormatError&) {
        return 0;
    }
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    SceneObject& parent = engine.CreateObject("World");
    model->Instantiate(parent, {0, 0, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1});
    engine.GetScene().Physics().SyncTransforms();
    scene::RaycastHit hit;
    engine.GetScene().Physics().RayCast({0, 16, 0}, {0, -1, 0}, 30, 0xffffffffu, hit);
    runner.Step();
    return 0;
}
