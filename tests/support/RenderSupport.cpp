/*
 * Gives render tests a shared GL context, draws an engine's scene offscreen and saves snapshots as
 * PNG files beside the test programs' folder.
 */
#include "support/RenderSupport.h"

#include <iostream>

#include "platform/engine/Engine.h"
#include "platform/render/GlSceneRenderer.h"
#include "platform/render/OffscreenTarget.h"
#include "platform/render/Renderer.h"

namespace quorvel {

HeadlessGlContext& SharedGlContext() {
    // Built on the first call; if that throws, the next call tries again.
    static HeadlessGlContext context;
    return context;
}

void PrintTo(Rgba8 c, std::ostream* os) {
    *os << "rgba(" << +c.r << ", " << +c.g << ", " << +c.b << ", " << +c.a << ")";
}

std::filesystem::path ArtifactFolder() {
    // build/<preset>/tests/<program> -> build/<preset>/artifacts
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "artifacts";
}

Snapshot RenderScene(Engine& engine, int width, int height) {
    // Called for its effect: the context must exist before the target and renderer are made.
    SharedGlContext();
    OffscreenTarget target(width, height);
    Renderer renderer;
    GlSceneRenderer scene(engine.GetScene(), engine.GetDevice(), renderer.Textures());
    renderer.SetSceneRenderer(&scene);
    ui::DrawList ui;
    renderer.RenderFrame(target.Target(), ui, 1, {0, 0, 0, 1});
    return Snapshot::Capture(target.Target());
}

void SaveArtifact(const Snapshot& snapshot, const std::string& name) {
    std::filesystem::create_directories(ArtifactFolder());
    const auto file = ArtifactFolder() / (name + ".png");
    snapshot.SavePng(file.string());
    std::cout << "snapshot: " << file.string() << "\n";
}

}  // namespace quorvel
