// Effects in the world as the runtime draws them: a portal and a time-space stone from the server's packets, a
// skill bolt caught in flight with its trail and an area effect's embers, and characters' wings and armour glow, on
// map 1 under the map camera. Frames are
// drawn by the GL scene renderer and saved as build artifacts.
#include <gtest/gtest.h>

#include <string>

#include "app/GamePacket.h"
#include "content/MobileContentAssets.h"
#include "platform/assets/AssetType.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Snapshot.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Model.h"
#include "support/RenderSupport.h"
#include "world/MobilePortalEffect.h"
#include "world/MobileWorld.h"
#include "world/SceneSearch.h"

namespace quorvel {
namespace {

constexpr int Width = 960;
constexpr int Height = 540;
constexpr Cell Spawn{48, 52};

class EffectSceneTest : public ::testing::Test {
protected:
    EffectSceneTest() {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        world = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
        EXPECT_TRUE(world->ShowMap(1, 77, {}, Spawn, 2));
        runner.Step(2);
    }
    ~EffectSceneTest() override { MobileContentAssets::Attach({}); }

    Snapshot Draw(const std::string& artifact) {
        Snapshot shot = RenderScene(engine, Width, Height);
        SaveArtifact(shot, artifact);
        return shot;
    }

    MobilePortalEffect& Cast(const char* path, Cell from) {
        const auto bytes = MobileContentAssets::LoadBuiltIn(path, AssetType::Model);
        EXPECT_TRUE(bytes);
        const auto model = scene::Model::Parse(*bytes, path);
        SceneObject& node = model->Instantiate(*world->content, glm::vec3(0), glm::quat(1, 0, 0, 0), glm::vec3(1));
        node.GetTransform().SetWorldPosition(world->Position(from.x, from.y));
        return *FindInSubtree<MobilePortalEffect>(node);
    }

    // Pixels within `radius` of a world point's projection that `glows` picks.
    template <class Glows>
    int CountAround(const Snapshot& shot, const glm::vec3& point, int radius, Glows glows) const {
        const glm::vec3 screen = world->view->WorldToScreenPoint(point);
        int count = 0;
        for (int y = static_cast<int>(screen.y) - radius; y <= static_cast<int>(screen.y) + radius; ++y) {
            for (int x = static_cast<int>(screen.x) - radius; x <= static_cast<int>(screen.x) + radius; ++x) {
                if (x < 0 || y < 0 || x >= Width || y >= Height) continue;
                if (glows(shot.At(x, Height - 1 - y))) ++count;
            }
        }
        return count;
    }
    // Where blue clearly leads red: the glow of our effects over the green and brown map.
    int BluishAround(const Snapshot& shot, const glm::vec3& point, int radius) const {
        return CountAround(shot, point, radius, [](Rgba8 seen) { return seen.b > seen.r + 40; });
    }

    HeadlessRunner runner{{Width, Height}};
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
};

TEST_F(EffectSceneTest, APortalAndAStoneStandOnTheirCells) {
    const Cell portal{Spawn.x - 2, Spawn.y + 2}, stone{Spawn.x + 3, Spawn.y + 2};
    const glm::vec3 portalAt = world->Position(portal.x, portal.y), stoneAt = world->Position(stone.x, stone.y);
    const Snapshot before = Draw("effects-empty-field");
    world->HandlePortalPacket(GamePacket(std::string("gp ") + std::to_string(portal.x) + " " + std::to_string(portal.y) +
                                         " 2 0 1"));
    world->HandlePortalPacket(GamePacket(std::string("wp ") + std::to_string(stone.x) + " " + std::to_string(stone.y) +
                                         " 1 1 10 30"));
    runner.Step(30, 0.05);
    const Snapshot after = Draw("effects-portal-and-stone");
    EXPECT_GT(BluishAround(after, portalAt, 30), BluishAround(before, portalAt, 30) + 150) << "the portal's pool glows";
    EXPECT_GT(BluishAround(after, stoneAt + glm::vec3(0, 0.6f, 0), 30), BluishAround(before, stoneAt, 30) + 60)
        << "the stone's crystal glows";
    const auto& view = world->portalViews.at({true, 1, 0, 0});
    ASSERT_NE(view.Marker, nullptr);
    EXPECT_GT(FindInSubtree<MobilePortalEffect>(*view.Effect)->LiveParticles(2), 0u) << "sparkles";
}

TEST_F(EffectSceneTest, ABoltInFlightAndEmbersOfAnArea) {
    const Cell caster{Spawn.x + 3, Spawn.y - 1}, target{Spawn.x - 4, Spawn.y + 4}, area{Spawn.x - 2, Spawn.y - 2};
    MobilePortalEffect& bolt = Cast("Quorvel/WorldEffects/101", caster);
    bolt.SetTarget(world->Position(target.x, target.y), 1.0f);
    bolt.Face(world->view, std::nullopt, 0.8f, false);
    MobilePortalEffect& embers = Cast("Quorvel/WorldEffects/103", area);
    embers.Face(world->view, std::nullopt, 0, false);
    runner.Step(8, 0.025);  // 200 ms of a flight of about 400
    ASSERT_LT(200, bolt.arrival);
    EXPECT_TRUE(bolt.layers[0].Model->ActiveInHierarchy()) << "the bolt is still on its way";
    EXPECT_GT(bolt.LiveParticles(1), 2u) << "its trail";
    EXPECT_GT(embers.LiveParticles(2), 10u);
    Draw("effects-bolt-in-flight");
    const glm::vec3 from = world->Position(caster.x, caster.y), to = world->Position(target.x, target.y);
    const glm::vec3 flying = bolt.layers[0].Basis->GetTransform().WorldPosition();
    EXPECT_GT(glm::distance(flying, from), 0.5f);
    EXPECT_GT(glm::distance(flying, to), 0.5f);
    EXPECT_GT(flying.y, std::max(from.y, to.y) + 0.4f) << "carried at half height and up the arc";
}

// Characters with their accessories: cyan upgrade wings on one facing the camera and on one turned away from it,
// and the green glow of graded armour rising around a third.
TEST_F(EffectSceneTest, WingsAndAnArmourGlowOnCharacters) {
    const Cell toward{Spawn.x - 2, Spawn.y - 2}, away{Spawn.x, Spawn.y - 2}, armoured{Spawn.x + 2, Spawn.y - 2};
    MobilePlayerAppearance look;
    look.Gear = {.Armor = 21, .Primary = 1};
    world->PlacePlayerActor(301, toward.x, toward.y, 2, look, false);
    world->PlacePlayerActor(302, away.x, away.y, 0, look, false);
    world->PlacePlayerActor(303, armoured.x, armoured.y, 2, look, false);
    runner.Step(3);
    const Snapshot before = Draw("accessories-none");

    world->PlayerActor(301)->WingEffectId = 1206;
    world->PlayerActor(302)->WingEffectId = 1206;
    world->PlayerActor(303)->SetEquipmentGrades({}, {3, 5});
    runner.Step(24, 0.025);  // 600 ms: the armour's ring and motes well under way
    const Snapshot after = Draw("accessories-wings-and-armour");
    ASSERT_NE(world->PlayerActor(301)->WingVisual(), nullptr);
    ASSERT_NE(world->PlayerActor(303)->ArmorVisual(), nullptr);
    EXPECT_GT(FindInSubtree<MobilePortalEffect>(*world->PlayerActor(303)->ArmorVisual())->LiveParticles(2), 2u)
        << "motes rise";
    // Additive cyan over the grass and the body: nearly white.
    const auto bright = [](Rgba8 seen) { return seen.r + seen.g + seen.b > 600; };
    const glm::vec3 up{0, 0.5f, 0};
    for (const Cell cell : {toward, away}) {
        const glm::vec3 back = world->Position(cell.x, cell.y) + up;
        EXPECT_GT(CountAround(after, back, 40, bright), CountAround(before, back, 40, bright) + 300)
            << "wings at " << cell.x;
    }
    const auto greenish = [](Rgba8 seen) { return seen.g > seen.r + 60 && seen.g > seen.b + 30 && seen.g > 200; };
    const glm::vec3 feet = world->Position(armoured.x, armoured.y);
    EXPECT_GT(CountAround(after, feet, 40, greenish), CountAround(before, feet, 40, greenish) + 40)
        << "the armour glow";
}

}  // namespace
}  // namespace quorvel
