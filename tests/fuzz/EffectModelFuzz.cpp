// Fuzz target: the effect player's authored values (the "MobilePortalEffect" component of a model's extras) on
// arbitrary JSON. Only FormatError may refuse them; accepted values must resolve on a node tree named after them
// and play a second of frames, particles included, without failing.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/core/Errors.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/MeshRenderer.h"
#include "world/MobilePortalEffect.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The values sit in a model's extras; a few hundred KiB at most.
    return quorvel::fuzz::Setup(argc, argv, 256 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    // The replay runner does not call the initializer.
    static const bool registered = (MobilePortalEffect::Register(), true);
    (void)registered;
    const nlohmann::json values =
        nlohmann::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), nullptr, false);
    if (values.is_discarded()) return 0;
    MobilePortalEffect::Authored authored;
    try {
        authored = MobilePortalEffect::Read(values);
    } catch (const FormatError&) {
        return 0;
    }
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    SceneObject& cameraNode = engine.CreateObject("Camera");
    cameraNode.GetTransform().SetLocalPosition({0, 5, -10});
    auto& camera = cameraNode.AddComponent<scene::Camera>();
    SceneObject& root = engine.CreateObject("Effect");
    root.SetActive(false);
    root.GetTransform().SetLocalScale({-1, 1, 1});
    // Every named node stands, each model under its basis, so the layers resolve.
    for (const auto& layer : authored.layers) {
        SceneObject* basis = root.FindDescendant(layer.basis);
        if (!basis) basis = &engine.CreateObject(layer.basis, &root);
        if (!root.FindDescendant(layer.model)) engine.CreateObject(layer.model, basis).AddComponent<scene::MeshRenderer>();
    }
    (*scene::ComponentRegistry::Shared().Find("MobilePortalEffect"))(root, values);
    root.SetActive(true);
    auto* effect = root.GetComponent<MobilePortalEffect>();
    effect->SetTarget({1, 0, 3}, 0.8f);
    effect->Face(&camera, std::nullopt, 0.6f, false);
    runner.Step(30, 0.035);
    effect->SetVisible(false);
    effect->HideArmorEmitterAnchors();
    runner.Step(2, 0.5);
    return 0;
}
