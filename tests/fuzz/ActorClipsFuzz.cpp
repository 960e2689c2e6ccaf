// Fuzz target: an actor sprite library description through MobileActorClips::Read, with two atlases ("a" 64 × 32
// and the oversize "huge") and one base ("plain"). A description is refused with FormatError alone; an accepted
// one holds clips of 1 … 256 frames in directions 0 … 7 whose layers all have a sprite inside its atlas and a part
// slot 0 … 7. An actor drawn from an accepted library then faces all eight ways through its animations, walking,
// attacking, dying and dancing, without fault.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "platform/core/Errors.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneMath.h"
#include "world/MobileActorClips.h"
#include "world/MobileActorVisual.h"

namespace {

using namespace quorvel;

// Aborts in every build, unlike assert, which NDEBUG removes. The fuzzer records the abort as a
// crash together with its input.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Both textures are built once and shared by all inputs. Each pixel takes four bytes, hence 64 *
// 32 * 4. Any other name gives null, which lets an input try a missing atlas.
std::shared_ptr<const ui::Texture> Atlas(std::string_view name) {
    static const auto small = std::make_shared<ui::Texture>(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    static const auto huge = std::make_shared<ui::Texture>(4096, 4, std::vector<std::uint8_t>(4096 * 4 * 4, 255));
    if (name == "a") return small;
    if (name == "huge") return huge;
    return nullptr;
}

// The one base a description can build on: a single clip for animation 3, direction 2. Other keys
// give null.
std::shared_ptr<const std::string> Base(std::string_view key) {
    static const auto plain = std::make_shared<const std::string>(
        R"({"IdleAnimation":3,"Atlases":["a"],"Sprites":[[0,0,0,8,8,0.5,0]],)"
        R"("Clips":[{"Animation":3,"Direction":2,"Frames":[{"Layers":[[0,1,2]]}]}]})");
    return key == "plain" ? plain : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The bound lies 16 bytes past the reader's own limit, which leaves room for descriptions just
    // too long for it.
    return fuzz::Setup(argc, argv, MobileActorClips::MaxDescriptionBytes + 16);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<const MobileActorClips> library;
    // Only FormatError counts as a refusal. Any other exception leaves the function uncaught and
    // ends the run as a finding.
    try {
        library = MobileActorClips::Read(text, Atlas, Base);
    } catch (const FormatError&) {
        return 0;
    }
    for (const MobileActorClip& clip : library->Clips) {
        Check(!clip.Frames.empty() && clip.Frames.size() <= MobileActorClips::MaxFrames);
        Check(clip.Direction >= 0 && clip.Direction <= 7);
        Check(library->FindClip(clip.Animation, clip.Direction) != nullptr);
        for (const MobileActorFrame& frame : clip.Frames) {
            for (const MobileActorLayer& layer : frame.Layers) {
                Check(layer.Sprite && layer.Sprite->texture);
                const glm::vec4 r = layer.Sprite->rect;
                // The rectangle holds its corner in x and y and its size in z and w. In a 64 wide
                // atlas, x 60 with width 8 reaches 68 and fails.
                Check(r.x >= 0 && r.y >= 0 && r.z >= 1 && r.w >= 1);
                Check(r.x + r.z <= static_cast<float>(layer.Sprite->texture->Width()));
                Check(r.y + r.w <= static_cast<float>(layer.Sprite->texture->Height()));
                Check(layer.Slot >= 0 && layer.Slot <= 7);
            }
        }
    }
    if (library->Clips.empty()) return 0;

    // The runner and its camera are made on the first accepted input and kept for later ones,
    // since the initialisers of static locals run once.
    static HeadlessRunner runner;
    static scene::Camera& camera = [] () -> scene::Camera& {
        SceneObject& view = runner.GetEngine().CreateObject("Camera");
        view.GetTransform().SetLocalRotation(scene::EulerRotation({40, 180, 0}));
        view.GetTransform().SetLocalPosition({0, 20, 23});
        return view.AddComponent<scene::Camera>();
    }();
    SceneObject& node = runner.GetEngine().CreateObject("Actor");
    // The flag comes from the input's size rather than from chance, so a saved input repeats the
    // same run.
    MobileActorVisual& visual = MobileActorVisual::Attach(node, library, std::nullopt, size % 2 == 0, {});
    visual.ConfigureAfterimages(2, 20);
    const std::int32_t poses[] = {MobileActorClips::WalkAnimation, 10, MobileActorClips::DeathAnimation,
                                  MobileActorClips::DanceAnimation, MobileActorClips::RestAnimation};
    // Sixteen steps give each of the eight directions two turns. Attacks fall on steps 0, 3, 6, 9,
    // 12 and 15, which between them use all five poses. State poses fall on 2, 7 and 12, where
    // step % 5 is 2 and the pose is DeathAnimation. Dancing starts at step 9.
    for (std::int32_t step = 0; step < 16; ++step) {
        const std::int32_t pose = poses[static_cast<std::size_t>(step) % 5];
        visual.SetMotion(step % 8, pose == MobileActorClips::WalkAnimation);
        if (step % 3 == 0) visual.PlayAttack(pose, 10);
        if (step % 5 == 2) visual.SetStatePose(pose);
        visual.SetWorldDance(step > 8 ? 0.5 : -1);
        runner.Step(1, 0.05);
        node.GetTransform().SetLocalPosition({0.1f * static_cast<float>(step), 0, 0});
        visual.FaceCamera(camera, step != 7);
        visual.DrawGroundMark(step % 2 ? 3 : -1);
        visual.DrawWeaponGlow({7, 10});
        ui::Rect bounds;
        float depth = 0;
        visual.TryGetScreenBounds(camera, bounds, depth);
    }
    // The engine outlives this input, so the actor is destroyed and one more step run; otherwise
    // actors would pile up from input to input.
    node.Destroy();
    runner.Step();
    return 0;
}
