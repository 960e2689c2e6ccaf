/*
 * Reads descriptions of sprite animation from JSON and checks the clips that come out, the reasons
 * given for refusing bad ones, and what an actor does with either. The first two tests work in
 * memory: the parser asks one callback for atlases and another for base descriptions, and both
 * answer null for unknown names. The last test writes real files into a temporary folder, mounts
 * it in the engine and attaches actors by number. There a refused or missing library shows up as a
 * null visual, not as an exception.
 */
#include "world/MobileActorClips.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "content/MobileContentAssets.h"
#include "platform/assets/Assets.h"
#include "platform/core/Errors.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Snapshot.h"
#include "world/MobileActorVisual.h"

namespace quorvel {
namespace {

// The normal atlas is 64 by 32, and the expected rectangles below depend on that height. The other
// one is 4096 wide, past the limit of 2048, and null stands for a missing atlas.
std::shared_ptr<const ui::Texture> Atlas(std::string_view name) {
    if (name == "a") return std::make_shared<ui::Texture>(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255));
    if (name == "huge") return std::make_shared<ui::Texture>(4096, 4, std::vector<std::uint8_t>(4096 * 4 * 4, 255));
    return nullptr;
}

// The transparent comparison lets the map be searched with a string view without building a
// string. The second entry names a base itself, which makes it unusable as a base for another
// description.
std::shared_ptr<const std::string> Base(std::string_view key) {
    static const std::map<std::string, std::string, std::less<>> bases = {
        {"plain", R"({"IdleAnimation":3,"Atlases":["a"],"Sprites":[[0,0,0,8,8,0.5,0]],
                     "Clips":[{"Animation":3,"Direction":2,"Frames":[{"Layers":[[0,1,2]]}]}]})"},
        {"nested", R"({"Base":"plain"})"},
    };
    const auto found = bases.find(key);
    return found == bases.end() ? nullptr : std::make_shared<const std::string>(found->second);
}

std::shared_ptr<const MobileActorClips> Read(const std::string& json) { return MobileActorClips::Read(json, Atlas, Base); }

TEST(MobileActorClipsTest, ReadsAtlasesSpritesClipsAndFrames) {
    const auto library = Read(R"({"IdleAnimation":0,"Atlases":["a"],
        "Sprites":[[0,0,0,16,32,0.5,0],[0,16,8,8,8,0.25,0.75]],
        "Clips":[{"Animation":0,"Direction":2,"Loop":true,"Frames":[{"Layers":[[0,0,0],[1,32,-16,1,2,1]],"Repeat":3},
                                                                    {"Layers":[],"PartOrder":[6,7,5,0,1,2,3,4]}]},
                 {"Animation":8,"Direction":3,"ImportedPart":true,"Frames":[{"Layers":[[1,0,0]]}]}]})");
    ASSERT_EQ(library->Clips.size(), 2u);
    const MobileActorClip& idle = library->Clips[0];
    EXPECT_TRUE(idle.Loop);
    EXPECT_FALSE(idle.ImportedPart);
    // The first frame fills indices 0 to 2 and the second is index 3, so index 2 below still shows
    // the repeated frame.
    ASSERT_EQ(idle.Frames.size(), 4u) << "a frame repeated three times, then one";
    const MobileActorLayer& hair = idle.Frames[2].Layers[1];
    // There are 64 pixels to a unit, so 32 becomes 0.5 and -16 becomes -0.25.
    EXPECT_EQ(hair.Offset, glm::vec2(0.5f, -0.25f)) << "offsets are written in pixels";
    EXPECT_EQ(hair.HairStyle, 1);
    EXPECT_EQ(hair.Slot, 2);
    EXPECT_TRUE(hair.TintHair);
    // A layer may stop after its sprite and offset; the hair style is then -1.
    EXPECT_EQ(idle.Frames[0].Layers[0].HairStyle, -1);
    // Rectangles are given from the atlas's top-left; sprites count from its bottom.
    EXPECT_EQ(hair.Sprite->rect, glm::vec4(16, 16, 8, 8));
    EXPECT_EQ(hair.Sprite->pivot, glm::vec2(0.25f, 0.75f));
    EXPECT_FLOAT_EQ(hair.Sprite->pixelsPerUnit, 64);
    EXPECT_EQ(idle.Frames[3].PartOrder, (std::vector<std::uint8_t>{6, 7, 5, 0, 1, 2, 3, 4}));
    EXPECT_TRUE(library->Clips[1].ImportedPart);
    EXPECT_TRUE(library->HasAnimation(8));
    EXPECT_FALSE(library->HasAnimation(2));
    // A direction of -1 accepts whatever direction the clip has. A given direction has to match,
    // so asking for 2 finds nothing although the animation exists in direction 3.
    EXPECT_EQ(library->FindClip(8, -1), &library->Clips[1]);
    EXPECT_EQ(library->FindClip(8, 2), nullptr);

    // A library drawn with another's animations, with its own sprites or the base's.
    const auto alias = Read(R"({"Base":"plain"})");
    EXPECT_EQ(alias->IdleAnimation, 3);
    EXPECT_EQ(alias->Clips[0].Frames[0].Layers[0].Sprite->rect, glm::vec4(0, 24, 8, 8));
    const auto recoloured = Read(R"({"Base":"plain","Atlases":["a"],"Sprites":[[0,8,0,8,8,0.5,0]]})");
    // The frames come from the base and refer to sprites by index, so replacing sprite 0 changes
    // the picture without touching the clip. The x of 8 comes from the new sprite, whereas the
    // base's was 0.
    EXPECT_EQ(recoloured->Clips[0].Frames[0].Layers[0].Sprite->rect, glm::vec4(8, 24, 8, 8));
}

TEST(MobileActorClipsTest, RefusesBadDescriptionsSayingWhy) {
    const std::string sprites = R"("Atlases":["a"],"Sprites":[[0,0,0,16,32,0.5,0]])";
    // The clip text is wrapped in a description that is otherwise valid, so a refusal can only
    // come from the clip.
    auto with = [&](const std::string& clips) { return R"({"IdleAnimation":0,)" + sprites + R"(,"Clips":[)" + clips + "]}"; };
    // A valid clip placed before a bad one makes the bad one number 1, which shows that the
    // message counts clips and does not just say 0.
    const std::string frame = R"({"Animation":0,"Direction":2,"Frames":[{"Layers":[[0,0,0]]}]})";
    const struct {
        std::string json;
        // The text has to appear somewhere in the message, so it names the place and the value. A
        // sprite at x 60 in an atlas of 64 has 4 pixels left, hence a width of 8 is outside 1..4.
        // Repeats of 200 and 60 make 260 frames, over the limit of 256, and 1e40 is more than a
        // float can hold.
        const char* reason;
    } cases[] = {
        {"{", "not JSON"},
        {"[]", "not an object"},
        {R"({"Atlases":["a"],"Sprites":[],"Clips":[]})", "no \"IdleAnimation\""},
        {R"({"IdleAnimation":0,"Atlases":["b"],"Sprites":[],"Clips":[]})", "atlas \"b\" is missing"},
        {R"({"IdleAnimation":0,"Atlases":["huge"],"Sprites":[],"Clips":[]})", "larger than 2048"},
        {R"({"IdleAnimation":0,"Atlases":[],"Sprites":[],"Clips":[]})", "\"Atlases\" holds 0"},
        {R"({"IdleAnimation":0,"Atlases":["a"],"Sprites":[[1,0,0,8,8,0,0]],"Clips":[]})", "sprite 0 atlas is 1"},
        {R"({"IdleAnimation":0,"Atlases":["a"],"Sprites":[[0,60,0,8,8,0,0]],"Clips":[]})", "sprite 0 width is 8, outside 1..4"},
        {R"({"IdleAnimation":0,"Atlases":["a"],"Sprites":[[0,0,0,8,8,0]],"Clips":[]})", "sprite 0 holds 6"},
        {with(R"({"Animation":0,"Direction":2,"Frames":[]})"), "clip 0 frames holds 0"},
        {with(R"({"Animation":0,"Direction":8,"Frames":[{"Layers":[]}]})"), "clip 0 direction is 8"},
        {with(R"({"Animation":-2,"Direction":2,"Frames":[{"Layers":[]}]})"), "clip 0 animation is -2"},
        {with(frame + R"(,{"Animation":0,"Direction":2,"Frames":[{"Layers":[[1,0,0]]}]})"), "clip 1 frame 0 layer 0 sprite is 1"},
        {with(R"({"Animation":0,"Direction":2,"Frames":[{"Layers":[[0,0,0,-1,9]]}]})"), "slot is 9"},
        {with(R"({"Animation":0,"Direction":2,"Frames":[{"Layers":[[0,1e40,0]]}]})"), "x is out of range"},
        {with(R"({"Animation":0,"Direction":2,"Loop":1,"Frames":[{"Layers":[]}]})"), "\"Loop\" is not a boolean"},
        {with(R"({"Animation":0,"Direction":2,"Frames":[{"Layers":[],"Repeat":200},{"Layers":[],"Repeat":60}]})"),
         "more than 256 frames"},
        {with(R"({"Animation":0,"Direction":2,"Frames":[{"Layers":[],"PartOrder":[300]}]})"), "part order is 300"},
        {R"({"Base":"none"})", "base \"none\" is missing"},
        {R"({"Base":"nested"})", "has a base itself"},
        {R"({"Base":"plain","Sprites":[]})", "do not replace the 1"},
        {std::string(MobileActorClips::MaxDescriptionBytes + 1, ' '), "larger than"},
    };
    // The last case is nothing but spaces and would also fail as JSON. Its expected reason is the
    // size, so the length has to be checked before the text is parsed.
    for (const auto& c : cases) {
        // The trace is cut to 120 characters because the oversized case would otherwise flood the
        // output.
        SCOPED_TRACE(c.json.substr(0, 120));
        try {
            Read(c.json);
            // This line is reached only if no exception came. An exception of another type is not
            // caught here and fails the test too.
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& failure) {
            EXPECT_NE(std::string(failure.what()).find(c.reason), std::string::npos) << failure.what();
        }
    }
}

// Libraries from a folder mounted in front of the built-in resources, as a pack's are found: a good one is drawn,
// a refused one leaves the actor its capsule.
TEST(MobileActorClipsTest, LibrariesFromAMountedSourceAndTheCapsuleFallback) {
    const auto folder = std::filesystem::temp_directory_path() / "quorvel-actor-clips-test";
    // The folder has a fixed name, so files left by an interrupted run are cleared before new ones
    // are written.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "Quorvel/Actors/Atlases");
    Snapshot(16, 16, std::vector<std::uint8_t>(16 * 16 * 4, 200)).SavePng((folder / "Quorvel/Actors/Atlases/test.png").string());
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the folder is mounted.
    std::ofstream(folder / "Quorvel/Actors/entity-951.json")
        << R"({"IdleAnimation":0,"Atlases":["Atlases/test"],"Sprites":[[0,0,0,16,16,0.5,0]],
              "Clips":[{"Animation":0,"Direction":2,"Frames":[{"Layers":[[0,0,0]]}]}]})";
    // The atlas is 16 pixels wide, and a sprite that starts at 8 with a width of 16 would end at
    // 24.
    std::ofstream(folder / "Quorvel/Actors/entity-952.json")
        << R"({"IdleAnimation":0,"Atlases":["Atlases/test"],"Sprites":[[0,8,0,16,16,0.5,0]],"Clips":[]})";
    std::ofstream(folder / "Quorvel/Actors/entity-953.json") << R"({"IdleAnimation":0,"Atlases":["Atlases/test"],"Sprites":[],"Clips":[]})";

    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    ASSERT_TRUE(engine.GetAssets().Mount(folder, Assets::MountPosition::Front));
    MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
    SceneObject& node = engine.CreateObject("Actor");
    // The number 951 selects entity-951.json. Its only frame has a single layer, and the visual
    // has one renderer.
    MobileActorVisual* good = MobileActorVisual::TryAttach(node, 3, 951, {}, -1);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->Renderers().size(), 1u);
    EXPECT_EQ(MobileActorVisual::TryAttach(node, 3, 952, {}, -1), nullptr) << "a sprite outside its atlas";
    EXPECT_EQ(MobileActorVisual::TryAttach(node, 3, 953, {}, -1), nullptr) << "no clips";
    EXPECT_EQ(MobileActorVisual::TryAttach(node, 3, 954, {}, -1), nullptr) << "missing";
    // There is no fixture here to do this, so the assets are detached by hand while the engine
    // that owns them is still alive.
    MobileContentAssets::Attach({});
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace quorvel
