// Sprite actors in the world as the runtime draws them: characters of our art with gear and hair tints in the eight
// facings on map 1 under the map camera, through the world's late pass. The draw order is read from the recording
// renderer; the frame is drawn by the GL scene renderer and saved as a build artifact.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/MobileContentAssets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Snapshot.h"
#include "platform/scene/Camera.h"
#include "platform/scene/RecordingSceneRenderer.h"
#include "support/RenderSupport.h"
#include "world/MobileActorVisual.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr int Width = 960;
constexpr int Height = 540;
constexpr Cell Spawn{48, 52};

// Eight characters in a row before the player, one per facing, of every class and both genders, with gear.
MobilePlayerAppearance LookOf(int facing) {
    MobilePlayerAppearance look;
    look.Class = facing % 5;
    look.Gender = facing % 2;
    look.Hair = facing / 2 % 2;
    look.HairColor = facing + 1;
    const std::int32_t weapons[5] = {4, 1, 2, 3, 4};
    look.Gear = {.Armor = facing % 3 == 0 ? 22 : 21, .Hat = facing == 5 ? 31 : 0, .Mask = facing == 6 ? 34 : 0,
                 .Secondary = facing == 3 ? 11 : 0, .Primary = weapons[look.Class], .WeaponSkin = facing == 1 ? 51 : 0};
    return look;
}

class ActorSceneTest : public ::testing::Test {
protected:
    ActorSceneTest() {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        world = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
        EXPECT_TRUE(world->ShowMap(1, 77, LookOf(0), Spawn, 2));
        for (int facing = 0; facing < 8; ++facing) {
            world->PlacePlayerActor(100 + facing, Spawn.x - 3 + facing, Spawn.y - 2, facing, LookOf(facing), false);
        }
        runner.Step(3);
    }
    ~ActorSceneTest() override { MobileContentAssets::Attach({}); }

    // The actor a drawn item belongs to (the node under the world's content holding it), and whether it is one of
    // the body layers (not a shadow, a mark or the map).
    static const SceneObject* ActorOf(const SceneObject* node, bool& bodyLayer) {
        bodyLayer = false;
        for (const SceneObject* at = node; at && at->Parent(); at = at->Parent()) {
            if (at->Name() == "Body layers") bodyLayer = true;
            if (at->Parent()->Name() == "World content") return at;
        }
        return nullptr;
    }

    HeadlessRunner runner{{Width, Height}};
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
};

TEST_F(ActorSceneTest, EachActorsLayersDrawTogetherNearestLast) {
    // Two players on neighbouring cells, one behind the other, overlapping on the screen.
    world->PlacePlayerActor(200, Spawn.x + 2, Spawn.y + 1, 2, LookOf(1), false);
    world->PlacePlayerActor(201, Spawn.x + 2, Spawn.y + 2, 2, LookOf(2), false);
    runner.Step();
    scene::RecordingSceneRenderer recorder(engine.GetScene());
    recorder.RenderScene(Width, Height);
    ASSERT_EQ(recorder.Frames().size(), 1u);
    std::vector<const SceneObject*> runs;  // each actor once per unbroken run of its body layers
    std::map<const SceneObject*, int> layers;
    for (const scene::SceneDrawItem& item : recorder.Frames()[0].transparent) {
        bool body = false;
        const SceneObject* actor = ActorOf(item.node, body);
        if (!actor || !body) continue;
        ++layers[actor];
        if (runs.empty() || runs.back() != actor) runs.push_back(actor);
    }
    ASSERT_EQ(layers.size(), 11u) << "the player, the eight and the two";
    for (const auto& [actor, count] : layers) EXPECT_GE(count, 3) << actor->Name() << ": body, armour, weapon at least";
    EXPECT_EQ(runs.size(), layers.size()) << "no actor's layers are split by another's";
    const auto place = [&](const SceneObject& actor) { return std::find(runs.begin(), runs.end(), &actor) - runs.begin(); };
    EXPECT_LT(place(world->PlayerActor(200)->Transform), place(world->PlayerActor(201)->Transform))
        << "the farther actor first";
}

TEST_F(ActorSceneTest, EightFacingsWithGearAndTints) {
    const Snapshot shot = RenderScene(engine, Width, Height);
    SaveArtifact(shot, "actors-eight-facings");

    for (int facing = 0; facing < 8; ++facing) {
        SCOPED_TRACE(facing);
        const MobileSceneActor& actor = *world->PlayerActor(100 + facing);
        const MobileActorVisual& sprite = *actor.Sprite();
        EXPECT_EQ(sprite.ShownDirection(), facing) << "the map camera looks north, so screen facing is world facing";
        EXPECT_EQ(sprite.Mirrored(), facing == 1 || facing == 5 || facing == 6);
        // The hair's tint shows within the actor's screen bounds (hair is drawn light grey, 236 of 255).
        ui::Rect bounds;
        float depth = 0;
        ASSERT_TRUE(actor.TryGetScreenBounds(*world->view, bounds, depth));
        const ui::Color tint = MobileActorVisual::PlayerHairTint(facing + 1);
        int tinted = 0;
        for (int y = static_cast<int>(bounds.y); y < static_cast<int>(bounds.y + bounds.height); ++y) {
            for (int x = static_cast<int>(bounds.x); x < static_cast<int>(bounds.x + bounds.width); ++x) {
                const Rgba8 seen = shot.At(x, Height - 1 - y);
                const float share = static_cast<float>(std::max({seen.r, seen.g, seen.b})) / 255 /
                                    std::max({tint.r, tint.g, tint.b});
                auto close = [&](int channel, float base) { return std::abs(channel - share * base * 255) <= 10; };
                if (share > 0.5f && close(seen.r, tint.r) && close(seen.g, tint.g) && close(seen.b, tint.b)) ++tinted;
            }
        }
        EXPECT_GT(tinted, 12) << "pixels of the hair tint";
    }
}

}  // namespace
}  // namespace quorvel
