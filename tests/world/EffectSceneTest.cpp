// Effects in the world as the runtime draws them: a portal and a time-space stone from the server's packets, and a
// skill bolt caught in flight with its trail and an area effect's embers, on map 1 under the map camera. Frames are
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

    // Pixels within `radius` of a world point's projection where blue clearly leads red: the glow of our effects
    // over the green and brown map.
    int BluishAround(const Snapshot& shot, const glm::vec3& point, int radius) const {
        const glm::vec3 screen = world->view->WorldToScreenPoint(point);
        int count = 0;
        for (int y = static_cast<int>(screen.y) - radius; y <= static_cast<int>(screen.y) + radius; ++y) {
            for (int x = static_cast<int>(screen.x) - radius; x <= static_cast<int>(screen.x) + radius; ++x) {
                if (x < 0 || y < 0 || x >= Width || y >= Height) continue;
                const Rgba8 seen = shot.At(x, Height - 1 - y);
                if (seen.b > seen.r + 40) ++count;
            }
        }
        return count;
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

}  // namespace
}  // namespace quorvel
