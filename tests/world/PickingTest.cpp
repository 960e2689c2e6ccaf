/*
 * Checks how points on the screen map to cells and actors, and how actors map back to screen
 * points, range searches and skill target lists. The fixture shows map 2 with player 7 and runs a
 * frame, so the camera and sprites are in place before a test projects anything. Most pointer
 * tests work as a round trip: a world position or drawn box is projected to the viewport, and the
 * pick at that point must give back the same cell or key. A pick that hits nothing returns a
 * default ActorKey, and a monster search that finds nothing returns 0.
 */
#include <gtest/gtest.h>

#include "content/MobileContentAssets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "support/ActorViewport.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr Cell Spawn{24, 30};

class PickingTest : public ::testing::Test {
protected:
    // The screen size is a parameter so a derived fixture can vary the width. The map check is an
    // EXPECT because the fatal ASSERT macros return from the function and cannot be used in a
    // constructor.
    explicit PickingTest(PixelSize screen = {1280, 720}) : runner(screen) {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        world = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
        EXPECT_TRUE(world->ShowMap(2, 7, {}, Spawn, 2));
        runner.Step();
    }
    // Drops the attached asset pointer while the engine that owns the assets is still alive; the
    // members are destroyed after this body.
    ~PickingTest() override { MobileContentAssets::Attach({}); }

    glm::vec2 ViewportOf(std::int32_t type, std::int32_t id) { return ActorViewport(*world, type, id); }

    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
};

TEST_F(PickingTest, TheGroundUnderAPointIsItsCell) {
    for (const Cell cell : {Spawn, Cell{20, 28}, Cell{27, 33}}) {
        const glm::vec3 viewport = world->view->WorldToViewportPoint(world->Position(cell.x, cell.y));
        Cell picked;
        ASSERT_TRUE(world->TryPickGroundCell(glm::vec2(viewport), picked));
        EXPECT_EQ(picked, cell);
    }
    Cell picked;
    // Viewport coordinates run from 0 to 1 across the picture, so a height of 6 is far above its
    // top edge and the ray never meets the ground.
    EXPECT_FALSE(world->TryPickGroundCell({0.5f, 6.0f}, picked)) << "above the horizon nothing is hit";
}

TEST_F(PickingTest, TheNearestActorWithinTheToleranceIsPicked) {
    world->PlaceActor(3, 1, Spawn.x + 3, Spawn.y, 1, 2, std::nullopt, false);
    runner.Step();  // the sprite stands where the late pass places it
    const glm::vec2 at = ViewportOf(3, 1);
    EXPECT_EQ(world->PickActor(at), (ActorKey{3, 1}));
    EXPECT_EQ(world->PickActor({0.02f, 0.02f}), (ActorKey{})) << "far from everyone";
    // Selectable alone decides here: the same point that just hit the monster now gives the empty
    // key, and hits again once the flag is back.
    world->FindActor(3, 1)->Selectable = false;
    EXPECT_EQ(world->PickActor(at), (ActorKey{}));
    world->FindActor(3, 1)->Selectable = true;

    // One cell behind (further from the camera) the other: under the finger both, the nearer one wins. People
    // one cell apart overlap on screen; their drawn boxes do.
    world->PlaceActor(2, 1, Spawn.x - 3, Spawn.y, 301, 2, std::nullopt, false);
    world->PlaceActor(2, 2, Spawn.x - 3, Spawn.y - 1, 301, 2, std::nullopt, false);
    runner.Step();
    const MobileSceneActor* front = world->FindActor(2, 1);
    const MobileSceneActor* back = world->FindActor(2, 2);
    ui::Rect frontBounds, backBounds;
    float frontDepth = 0, backDepth = 0;
    ASSERT_TRUE(front->TryGetScreenBounds(*world->view, frontBounds, frontDepth));
    ASSERT_TRUE(back->TryGetScreenBounds(*world->view, backBounds, backDepth));
    // These fatal checks hold up the test's premise. If the depths were not in this order or the
    // boxes did not overlap, the picks below would prove nothing.
    ASSERT_LT(frontDepth, backDepth);
    const ui::Rect both = frontBounds.Intersect(backBounds);
    ASSERT_FALSE(both.Empty());
    const PixelRect pixels = world->view->GetPixelRect();
    // Bounds are in pixels and PickActor takes fractions of the view. Dividing without flipping y
    // works because both run in the same direction.
    auto viewport = [&pixels](float x, float y) { return glm::vec2(x / pixels.width, y / pixels.height); };
    EXPECT_EQ(world->PickActor(viewport(both.x + both.width / 2, both.y + both.height / 2)), (ActorKey{2, 1}));
    // One pixel inside the edge keeps the point within the back actor's box, at a height the front
    // actor's box does not reach.
    EXPECT_EQ(world->PickActor(viewport(backBounds.x + backBounds.width / 2, backBounds.Bottom() - 1)), (ActorKey{2, 2}))
        << "only the back one under it";
}

// Each parameter pairs a screen width in pixels with the tolerance expected for it; the height
// stays at 720.
class PickingToleranceTest : public PickingTest, public ::testing::WithParamInterface<std::pair<int, float>> {
protected:
    PickingToleranceTest() : PickingTest({GetParam().first, 720}) {}
};

TEST_P(PickingToleranceTest, ToleranceIsAnEightiethOfTheWidthWithinLimits) {
    const auto [width, tolerance] = GetParam();
    world->PlaceActor(3, 1, Spawn.x, Spawn.y - 2, 1, 2, std::nullopt, false);
    ui::Rect bounds;
    float depth = 0;
    ASSERT_TRUE(world->FindActor(3, 1)->TryGetScreenBounds(*world->view, bounds, depth));
    // Just inside and just outside the tolerance to the right of the body.
    auto at = [&](float pixels) {
        return glm::vec2((bounds.x + bounds.width + pixels) / width, (bounds.y + bounds.height / 2) / 720);
    };
    EXPECT_EQ(world->PickActor(at(tolerance - 0.5f)), (ActorKey{3, 1})) << width;
    EXPECT_EQ(world->PickActor(at(tolerance + 0.5f)), (ActorKey{})) << width;
}

// One width for each branch of the rule: 800 / 80 = 10 is raised to 12, 1280 / 80 = 16 is used as
// it is, and 3000 / 80 = 37.5 is cut to 30.
INSTANTIATE_TEST_SUITE_P(Widths, PickingToleranceTest,
                         ::testing::Values(std::pair{800, 12.0f}, std::pair{1280, 16.0f}, std::pair{3000, 30.0f}));

TEST_F(PickingTest, TheMarkerFollowsTheSelectedActorAndTakesTheAttackTint) {
    world->PlaceActor(3, 1, Spawn.x + 2, Spawn.y, 1, 2, std::nullopt, false);
    world->SetSelectedActor(3, 1);
    ASSERT_NE(world->selectionMarker, nullptr);
    ASSERT_FALSE(world->selectionMeshes.empty());
    // The actor moves after it was selected, so the marker has to be placed again from the head
    // point as frames run, 0.2 above it, not just once on selection.
    world->MoveActor(3, 1, Spawn.x + 4, Spawn.y, 10);
    runner.Step(30);
    const glm::vec3 expected = world->FindActor(3, 1)->HeadPoint() + glm::vec3(0, 0.2f, 0);
    EXPECT_LT(glm::length(world->selectionMarker->GetTransform().WorldPosition() - expected), 1e-4f);
    world->SetSelectionAttackTint(true);
    EXPECT_EQ(*world->selectionMeshes[0]->PropertyBlock()->Vector(scene::ShaderPropertyId("_BaseColor")),
              glm::vec4(1, 0, 1, 1));
    glm::vec2 point;
    EXPECT_TRUE(world->TryGetSelectedScreenPoint(point));
    // No monster 99 exists. The marker is switched off rather than destroyed, so the pointer to it
    // stays usable for the next selection.
    world->SetSelectedActor(3, 99);
    EXPECT_FALSE(world->selectionMarker->ActiveSelf());
    EXPECT_FALSE(world->TryGetSelectedScreenPoint(point));
}

TEST_F(PickingTest, StealthedActorsHaveNoOverheadPoints) {
    world->PlacePlayerActor(5, Spawn.x + 1, Spawn.y, 2, {}, false);
    glm::vec2 point;
    EXPECT_TRUE(world->TryGetActorScreenPoint(1, 5, point));
    // Cloaking takes away the overhead point, the feet point and the pick together, while the
    // damage anchor ignores it.
    world->PlayerActor(5)->SetCloak(true, false, false);
    EXPECT_FALSE(world->TryGetActorScreenPoint(1, 5, point));
    EXPECT_FALSE(world->TryGetActorFeetScreenPoint(1, 5, point));
    EXPECT_EQ(world->PickActor(ViewportOf(1, 5)), (ActorKey{}));
    glm::vec3 anchor;
    EXPECT_TRUE(world->TryGetDamageAnchor(1, 5, anchor)) << "damage still shows where the hit landed";
}

TEST_F(PickingTest, NearbyMonstersPreferTheChosenOneAndKeepTheFirstOnTies) {
    const glm::vec2 origin = world->PlayerGridPosition();
    world->PlaceActor(3, 10, Spawn.x + 5, Spawn.y, 1, 2, std::nullopt, false);
    world->PlaceActor(3, 11, Spawn.x - 5, Spawn.y, 1, 2, std::nullopt, false);
    // The range is inclusive: monsters exactly 5 cells away count at range 5, but at 4.9 none is
    // left and the result is 0.
    EXPECT_EQ(world->NearbyMonsterFrom(origin, 5, 0), 10) << "two at 5: the first found";
    EXPECT_EQ(world->NearbyMonsterFrom(origin, 4.9f, 0), 0);
    world->PlaceActor(3, 12, Spawn.x + 1, Spawn.y, 1, 2, std::nullopt, false);
    // Monster 11 at distance 5 beats monster 12 at distance 1 because it is the preferred id. With
    // no preference, the next line gets the nearest, 12.
    EXPECT_EQ(world->NearbyMonsterFrom(origin, 5, 11), 11) << "the preferred one within range wins";
    EXPECT_EQ(world->NearbyMonster(5, 0), 12);
}

TEST_F(PickingTest, SkillTargetsTurnTheMaskAndKeepTheThirtySmallestIds) {
    // The mask is written for facing towards smaller y. Aiming east turns (0, -1) and (0, -2) into
    // (1, 0) and (2, 0), and the second of these is where monster 6 stands. The reply lists a
    // count and then a type and id for each target.
    const std::vector<Cell> ahead{{0, -1}, {0, -2}};
    world->PlaceActor(3, 5, Spawn.x, Spawn.y - 1, 1, 2, std::nullopt, false);
    world->PlaceActor(3, 6, Spawn.x + 2, Spawn.y, 1, 2, std::nullopt, false);
    EXPECT_EQ(world->SkillCellTargets(Spawn, Spawn, 0, ahead), "mtlist 1 3 5") << "aimed at itself: unrotated";
    EXPECT_EQ(world->SkillCellTargets(Spawn, {Spawn.x + 3, Spawn.y}, 0, ahead), "mtlist 1 3 6") << "turned east";
    EXPECT_EQ(world->SkillCellTargets(Spawn, Spawn, 5, ahead), "mtlist 0") << "the primary target is left out";

    // The square covers 7 × 7 = 49 cells and the 40 new monsters fill rows of seven inside it.
    // With 5 and 6 that makes 42 candidates, of which the 30 smallest ids remain: 5, 6 and 100 to
    // 127.
    std::vector<Cell> square;
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) square.push_back({dx, dy});
    }
    for (std::int32_t i = 0; i < 40; ++i) {
        world->PlaceActor(3, 100 + i, Spawn.x - 3 + i % 7, Spawn.y - 3 + i / 7 % 7, 1, 2, std::nullopt, false);
    }
    std::string expected = "mtlist 30";
    for (std::int32_t id : {5, 6}) expected += " 3 " + std::to_string(id);
    for (std::int32_t i = 0; i < 28; ++i) expected += " 3 " + std::to_string(100 + i);
    EXPECT_EQ(world->SkillCellTargets(Spawn, Spawn, 0, square), expected);
}

TEST_F(PickingTest, TheQuestArrowNeedsADestinationBeyondTheNextCell) {
    glm::vec2 feet;
    ASSERT_TRUE(world->TryGetActorFeetScreenPoint(1, 7, feet));
    glm::vec2 direction;
    // One cell away is too close for an arrow and the call returns false; at six cells it fills in
    // the direction.
    EXPECT_FALSE(world->TryGetQuestScreenDirection({Spawn.x + 1.0f, static_cast<float>(Spawn.y)}, feet, direction));
    ASSERT_TRUE(world->TryGetQuestScreenDirection({Spawn.x + 6.0f, static_cast<float>(Spawn.y)}, feet, direction));
    EXPECT_GT(direction.x, 0.9f) << "east is to the right under the default camera";
}

}  // namespace
}  // namespace quorvel
