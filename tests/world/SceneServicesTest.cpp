/*
 * Runs a MobileWorld on a headless engine and checks how viewport points, map positions and packet
 * lines turn into picks, bindings, marker placements and actor moves. The fixture attaches the
 * assets, creates the world object, shows a map and steps the runner once before a test begins.
 * Picking tests make a round trip: they project a known world point through world->view and hand
 * the resulting viewport point back to a picking call. Scenery for them is parented to
 * world->ground and has to be bound through BindGatheringPlacement before a pick can meet it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/MobileContentAssets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr Cell Spawn{24, 30};

class SceneServicesTest : public ::testing::Test {
protected:
    // The assets are attached before the world component exists. ShowMap is checked with EXPECT
    // because an ASSERT macro returns from its function, which a constructor does not allow.
    explicit SceneServicesTest(PixelSize screen = {1280, 720}) : runner(screen) {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        world = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
        EXPECT_TRUE(world->ShowMap(2, 7, {}, Spawn, 2));
        runner.Step();
    }
    // The body runs before the members are destroyed, so the attached pointer into the engine's
    // assets is replaced while the engine still exists.
    ~SceneServicesTest() override { MobileContentAssets::Attach({}); }

    // A node of the map model standing for a gathering node: a small box at a local position.
    SceneObject& MapChild(const std::string& name, const glm::vec3& local) {
        SceneObject& node = engine.CreateObject(name, world->ground);
        node.GetTransform().SetLocalPosition(local);
        node.AddComponent<scene::MeshRenderer>(scene::Mesh::Capsule());
        return node;
    }
    glm::vec2 Viewport(const glm::vec3& point) const { return glm::vec2(world->view->WorldToViewportPoint(point)); }

    // Must stay declared before engine, whose initialiser calls GetEngine on it; members are
    // initialised in order of declaration.
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
};

// The children pile up through the test: "tree" is still at the pivot when "12" is bound, so a
// neighbour whose name is no integer does not spoil the match either.
TEST_F(SceneServicesTest, OnlyOneIntegerNamedChildAtThePivotIsBound) {
    const glm::vec3 pivot{3, 0, 5};
    MapChild("tree", pivot);
    world->BindGatheringPlacement(pivot);
    EXPECT_TRUE(world->gatheringScenery.empty()) << "a name that is no integer does not count";

    // The offset of 0.001 shows that the pivot is matched with a tolerance and not by exact
    // equality.
    SceneObject& node = MapChild("12", pivot + glm::vec3(0.001f, 0, 0));
    world->BindGatheringPlacement(pivot);
    ASSERT_EQ(world->gatheringScenery.size(), 1u);
    EXPECT_EQ(&world->gatheringScenery[0]->Object(), &node);

    MapChild("13", pivot);
    world->BindGatheringPlacement(pivot);
    EXPECT_TRUE(world->gatheringScenery.empty()) << "two at the pivot bind nothing";
    world->BindGatheringPlacement(std::nullopt);
    EXPECT_TRUE(world->gatheringScenery.empty());
}

class GatheringRadiusTest : public SceneServicesTest, public ::testing::WithParamInterface<std::pair<int, float>> {
protected:
    // GetParam is static, so it can be read here although the WithParamInterface base is
    // constructed after SceneServicesTest.
    GatheringRadiusTest() : SceneServicesTest({1280, GetParam().first}) {}
};

TEST_P(GatheringRadiusTest, ATapNearTheMarkerHitsWithinTheRadius) {
    const auto [height, radius] = GetParam();
    const Cell marker{Spawn.x + 2, Spawn.y + 3};
    const glm::vec3 screen = world->view->WorldToScreenPoint(world->Position(marker.x, marker.y) + glm::vec3(0, 0.18f, 0));
    // Straight up from the marker on screen, so that the ground under the tap is another cell.
    auto tap = [&](float pixels) { return glm::vec2(screen.x / 1280, (screen.y + pixels) / static_cast<float>(height)); };
    Cell under;
    // At 720 pixels the taps lie 11.5 and 12.5 above the marker. The ground there has to be
    // another cell, or the expected miss would say nothing about the radius.
    ASSERT_TRUE(world->TryPickGroundCell(tap(radius + 0.5f), under));
    ASSERT_NE(under, marker);
    EXPECT_TRUE(world->TryPickGatheringNode(tap(radius - 0.5f), marker));
    EXPECT_FALSE(world->TryPickGatheringNode(tap(radius + 0.5f), marker));
    EXPECT_FALSE(world->TryPickGatheringNode(tap(0), {-1, 0})) << "outside the grid";
}

// 23.04 is 1.6% of 1440, while the same share of 720 would be 11.52; the pair therefore tells a
// radius with a lower bound of 12 from one that is merely proportional.
INSTANTIATE_TEST_SUITE_P(ScreenHeights, GatheringRadiusTest,
                         ::testing::Values(std::pair{720, 12.0f}, std::pair{1440, 23.04f}));

TEST_F(SceneServicesTest, BoundSceneryHitByTheRayCountsAsTheNode) {
    // Nine columns and six rows away from the scenery, so a hit cannot come from being near the
    // marker's own cell.
    const Cell marker{Spawn.x - 6, Spawn.y - 4};
    const glm::vec3 at = world->Position(Spawn.x + 3, Spawn.y + 2);
    MapChild("7", {-at.x, at.y + 0.5f, at.z});  // the map model is mirrored in x
    world->BindGatheringPlacement(glm::vec3(-at.x, at.y + 0.5f, at.z));
    ASSERT_EQ(world->gatheringScenery.size(), 1u);
    const glm::vec2 onNode = Viewport(at + glm::vec3(0, 0.5f, 0));
    EXPECT_TRUE(world->TryPickGatheringNode(onNode, marker));
    world->gatheringScenery[0]->SetEnabled(false);
    EXPECT_FALSE(world->TryPickGatheringNode(onNode, marker)) << "a disabled renderer is not hit";
}

TEST_F(SceneServicesTest, AGroundMarkerKeepsItsScreenSizeAtAnyDepth) {
    glm::vec3 anchor;
    ASSERT_TRUE(world->TryGetGroundItemPosition(Spawn, anchor));
    EXPECT_NEAR(anchor.y, world->Position(Spawn.x, Spawn.y).y + 0.22f, 1e-5);
    EXPECT_FALSE(world->TryGetGroundItemPosition({-1, 3}, anchor));

    SceneObject& marker = engine.CreateObject("Ground item 1");
    glm::vec2 screen;
    ASSERT_TRUE(world->PlaceGroundMarker(marker, anchor, 1, 22, screen));
    const float near = marker.GetTransform().LocalScale().x;
    const float nearDepth = world->view->WorldToScreenPoint(anchor).z;
    const glm::vec3 projected = world->view->WorldToScreenPoint(anchor);
    EXPECT_NEAR(screen.x, projected.x, 1e-3);
    // The icon's centre, 22 UI units above the document's centre, lies on the anchor.
    const glm::vec3 below = world->view->WorldToScreenPoint(marker.GetTransform().WorldPosition());
    EXPECT_NEAR(projected.y - below.y, 22, 0.05);
    EXPECT_NEAR(projected.x, below.x, 0.05);

    // Twice as deep: twice the scale.
    const glm::vec3 camera = world->view->Object().GetTransform().WorldPosition();
    // Doubling the vector from the camera keeps the point on the same ray and doubles its view
    // depth. Perspective would halve the marker there, so its scale has to double.
    const glm::vec3 far = camera + (anchor - camera) * 2.0f;
    ASSERT_TRUE(world->PlaceGroundMarker(marker, far, 1, 22, screen));
    EXPECT_NEAR(world->view->WorldToScreenPoint(far).z, 2 * nearDepth, 1e-3);
    EXPECT_NEAR(marker.GetTransform().LocalScale().x, 2 * near, near * 1e-4);

    EXPECT_FALSE(world->PlaceGroundMarker(marker, camera - world->view->Forward(), 1, 22, screen)) << "behind";
}

TEST_F(SceneServicesTest, AGuriThrowGlidesAnActorWithinItsLimits) {
    world->PlaceActor(3, 9, Spawn.x + 2, Spawn.y, 1, 2, std::nullopt, false);
    // Each refused line differs in one field from "guri 2 3 9 26 32 0 5 12 -1", so its refusal can
    // be put down to that field.
    const struct {
        const char* line;
        bool applied;
    } cases[] = {
        {"guri 2 3 9 26 32 0 0 12 -1", false},   // no glide time
        {"guri 2 3 9 26 32 0 101 12 -1", false}, // too long
        {"guri 2 3 9 26 32 0 5 128 -1", false},  // pose out of range
        {"guri 2 3 9 26 32 0 5 12 -2", false},   // landing pose out of range
        {"guri 2 3 9 26 32 1 5 12 -1", false},   // field 6 neither 0 nor 3
        {"guri 2 3 9 99 32 0 5 12 -1", false},   // outside the grid
        {"guri 2 3 8 26 32 0 5 12 -1", false},   // no such actor
        {"guri 2 3 9 26 32 3 5 12 -1", true},
    };
    for (const auto& c : cases) {
        // The call returns false for accepted lines too, as the actor is not the local player;
        // only the cell, preset to a value off the grid, shows whether the line was applied.
        Cell cell{-1, -1};
        EXPECT_FALSE(world->ApplyGuriDisplacement(GamePacket(c.line), cell)) << c.line << ": never the local player";
        EXPECT_EQ(cell == (Cell{26, 32}), c.applied) << c.line;
    }
    // No step has run since the packet, so the actor's cell is the destination from the start of
    // the glide.
    EXPECT_EQ(world->FindActor(3, 9)->Cell, (Cell{26, 32}));

    Cell local;
    EXPECT_TRUE(world->ApplyGuriDisplacement(GamePacket("guri 2 1 7 25 31 0 5 12 -1"), local));
    EXPECT_EQ(local, (Cell{25, 31}));
    EXPECT_TRUE(world->GuriPlayerMovementBlocked()) << "gliding";
}

TEST_F(SceneServicesTest, TheGuriDestinationIsAWalkableGroundCell) {
    const glm::vec2 open = Viewport(world->Position(Spawn.x, Spawn.y + 2));
    Cell cell;
    ASSERT_TRUE(world->TryPickGuriDestination(open, cell));
    EXPECT_EQ(cell, (Cell{Spawn.x, Spawn.y + 2}));
    // Blocks just the picked cell and repeats the same tap, so walkability is the one thing that
    // has changed.
    world->navigation.BlockArea(cell, 1, 1);
    EXPECT_FALSE(world->TryPickGuriDestination(open, cell));
    EXPECT_FALSE(world->TryPickGuriDestination({0.5f, 6}, cell)) << "above the horizon";
}

}  // namespace
}  // namespace quorvel
