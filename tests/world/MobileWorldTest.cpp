/*
 * Exercises the world component on a headless engine: showing maps and failing to, caching cell
 * positions, keeping the actor registry, walking, and steering the camera. The fixture attaches
 * the engine's assets before it adds the component, and each test then shows a map, since actors
 * are not kept without one. Calls such as PlaceActor take effect at once, while the camera focus
 * settles over stepped frames, so tests that read the focus run Frames first. The tests also read
 * fields such as actors, focus and cellPositions directly, so renaming those touches this code.
 */
#include "world/MobileWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "content/MobileContentAssets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Scene.h"
#include "world/MobileMapCamera.h"

namespace quorvel {
namespace {

constexpr Cell Spawn{48, 52};
// A visual number no sprite library is drawn for.
constexpr std::int32_t UnknownVisual = 999;

class MobileWorldTest : public ::testing::Test {
protected:
    MobileWorldTest() {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        world = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
    }
    // Attach was handed the address of this engine's assets. A destructor body runs before the
    // members are destroyed, so the attachment is replaced while the runner still exists and the
    // next test starts without it.
    ~MobileWorldTest() override { MobileContentAssets::Attach({}); }

    // Frames of `seconds` each on the manual clock, so the late pass runs.
    void Frames(int count, double seconds = 1.0 / 60) { runner.Step(count, seconds); }

    // Members are initialised in declaration order, so the runner has to stay above the reference
    // taken from it. The world pointer is borrowed from the scene object and is not deleted here.
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
};

// Compares axis by axis and prints the failing index: 0 for x, 1 for y, 2 for z. The checks do not
// abort, so one call can report several axes.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << i;
}

TEST_F(MobileWorldTest, ShowsAMapWithThePlayerOnItsCellUnderTheCamera) {
    ASSERT_TRUE(world->ShowMap(1, 77, {}, Spawn, 6));
    // A fatal check, because the lines below dereference the avatar and would crash rather than
    // fail if it were null.
    ASSERT_NE(world->avatar, nullptr);
    EXPECT_EQ(world->FindActor(1, 77), world->avatar.get());
    EXPECT_EQ(world->avatar->Transform.Name(), "Character 0");
    EXPECT_EQ(world->avatar->Direction, 6);
    ExpectNear(world->avatar->Transform.GetTransform().WorldPosition(), world->Position(Spawn.x, Spawn.y));
    // Cell centres: X = (x + 0.5) × −0.5, Z = (y + 0.5) × 0.5, on the ground.
    const glm::vec3 spawn = world->Position(Spawn.x, Spawn.y);
    EXPECT_FLOAT_EQ(spawn.x, -24.25f);
    EXPECT_FLOAT_EQ(spawn.z, 26.25f);
    EXPECT_GT(spawn.y, 0.0f);

    ASSERT_NE(world->view, nullptr);
    EXPECT_TRUE(world->view->Running());
    EXPECT_FLOAT_EQ(world->view->FieldOfView(), 12);
    EXPECT_FLOAT_EQ(world->view->NearClip(), 3);
    EXPECT_FLOAT_EQ(world->view->FarClip(), 200);
    EXPECT_FLOAT_EQ(world->cameraHeading, world->mapCamera->Heading());
    // 30 units behind the focus, looking at a point 0.6 above it.
    const glm::vec3 eye = world->view->Object().GetTransform().WorldPosition();
    EXPECT_NEAR(glm::length(eye - (spawn + world->view->Up() * 0.6f)), 30, 1e-3);
    const glm::vec3 onScreen = world->view->WorldToViewportPoint(spawn + world->view->Up() * 0.6f);
    EXPECT_NEAR(onScreen.x, 0.5, 1e-4);
    EXPECT_NEAR(onScreen.y, 0.5, 1e-4);

    // The background comes from the map's three bytes; the player is drawn from its sprite library, and an actor
    // whose visual has none stands as a capsule of its kind's colour.
    const std::string background = *MobileContentAssets::Load("Quorvel/Maps/1.background", AssetType::Bytes);
    // The cast matters where char is signed: a byte above 127 would otherwise turn into a negative
    // colour value.
    EXPECT_FLOAT_EQ(world->view->BackgroundColor().r, static_cast<std::uint8_t>(background[0]) / 255.0f);
    EXPECT_NE(world->avatar->Sprite(), nullptr);
    EXPECT_EQ(world->avatar->FallbackBody(), nullptr);
    world->PlaceActor(3, 9, Spawn.x + 1, Spawn.y, UnknownVisual, 2, std::nullopt, false);
    auto* body = world->FindActor(3, 9)->FallbackBody();
    ASSERT_NE(body, nullptr);
    const auto* block = body->GetComponent<scene::MeshRenderer>()->PropertyBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_FLOAT_EQ(block->Vector(scene::ShaderPropertyId("_BaseColor"))->r, 180 / 255.0f);
}

// A position outside the grid is still computed, at height 0, but not stored. For (-3, 500) that
// gives x = 2.5 × 0.5 = 1.25 and z = 500.5 × 0.5 = 250.25. GridPosition is the inverse: the centre
// of cell (7, 9) comes back as exactly 7 and 9, without the half-cell offset.
TEST_F(MobileWorldTest, CellPositionsAreCachedOnlyInsideTheGrid) {
    ASSERT_TRUE(world->ShowMap(2, 77, {}, {24, 30}, 2));
    world->Position(10, 10);
    EXPECT_TRUE(world->cellPositions.contains({10, 10}));
    const glm::vec3 outside = world->Position(-3, 500);
    EXPECT_EQ(outside, glm::vec3(-(-3 + 0.5f) * 0.5f, 0, (500 + 0.5f) * 0.5f));
    EXPECT_FALSE(world->cellPositions.contains({-3, 500}));
    EXPECT_EQ(MobileWorld::GridPosition(world->Position(7, 9)), glm::vec2(7, 9));
}

TEST_F(MobileWorldTest, AMapWithoutContentLeavesNothingBehind) {
    ASSERT_TRUE(world->ShowMap(1, 77, {}, Spawn, 2));
    world->PlaceActor(3, 5, 50, 50, 1, 2, std::nullopt, false);
    // The failed call comes after a successful one on purpose: it must tear down the map and
    // actors already shown, not just decline to load the new one.
    EXPECT_FALSE(world->ShowMap(999, 77, {}, Spawn, 2));
    EXPECT_FALSE(world->MapShown());
    EXPECT_EQ(world->content, nullptr);
    EXPECT_EQ(world->avatar, nullptr);
    EXPECT_TRUE(world->actors.empty());
    EXPECT_EQ(world->navigation.Width(), 0);
    EXPECT_FALSE(world->view->Running());
    EXPECT_EQ(world->FindActor(1, 0), nullptr);
    // The component's own fields are checked straight after the call, the scene's renderables only
    // once a frame has run.
    Frames(1);
    EXPECT_TRUE(engine.GetScene().Renderables().empty()) << "the previous map's nodes are gone";
}

TEST_F(MobileWorldTest, ABadGridOrBackgroundIsHandledLikeTheFileSays) {
    // An overlay map 5: map 1's model with a grid of the wrong length, map 6 with a 4-byte background.
    const auto folder = std::filesystem::temp_directory_path() / ("quorvel-world-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "Quorvel/Maps");
    const auto builtIn = Assets::FindBuiltInFolder() / "Quorvel/Maps";
    for (const char* id : {"5", "6"}) {
        std::filesystem::copy_file(builtIn / "1.glb", folder / "Quorvel/Maps" / (std::string(id) + ".glb"));
    }
    std::filesystem::copy_file(builtIn / "1.grid.bytes", folder / "Quorvel/Maps/6.grid.bytes");
    // The length 5 is passed explicitly because the data contains zero bytes; a string built from
    // the bare literal would stop at the first one.
    std::ofstream(folder / "Quorvel/Maps/5.grid.bytes", std::ios::binary) << std::string("\x02\x00\x02\x00\x00", 5);
    std::ofstream(folder / "Quorvel/Maps/6.background.bytes", std::ios::binary) << "abcd";
    // The overlay has to be mounted before the ShowMap calls below, which look up maps 5 and 6 in
    // it.
    ASSERT_TRUE(engine.GetAssets().Mount(folder, Assets::MountPosition::Front));

    // The two defects differ in weight: a bad grid makes ShowMap fail and leaves no content, while
    // a bad background still shows the map, with 130, 171, 193 as the colour in its place.
    EXPECT_FALSE(world->ShowMap(5, 77, {}, Spawn, 2));
    EXPECT_EQ(world->content, nullptr);
    ASSERT_TRUE(world->ShowMap(6, 77, {}, Spawn, 2));
    EXPECT_EQ(world->view->BackgroundColor(), glm::vec4(130 / 255.0f, 171 / 255.0f, 193 / 255.0f, 1));
    engine.GetAssets().Unmount(folder);
    std::filesystem::remove_all(folder);
}

TEST_F(MobileWorldTest, RegistryPlacesRevivesAndRemovesActors) {
    ASSERT_TRUE(world->ShowMap(1, 77, {}, Spawn, 2));
    // Facing 9 comes out as 7, the nearest valid value, not as 1, which wrapping by 8 would give.
    // The final true marks the monster as elite, which scales its capsule by 1.25, so 0.38 becomes
    // 0.475 and 0.42 becomes 0.525.
    world->PlaceActor(3, 5, 50, 50, UnknownVisual, 9, std::nullopt, false, -1, true);
    MobileSceneActor* monster = world->FindActor(3, 5);
    ASSERT_NE(monster, nullptr);
    EXPECT_EQ(monster->Transform.Name(), "Monster 5");
    EXPECT_EQ(monster->Direction, 7) << "a facing outside 0..7 is never used as it stands";
    EXPECT_TRUE(monster->Elite());
    ExpectNear(monster->FallbackBody()->GetTransform().LocalScale(), glm::vec3(0.38f, 0.42f, 0.38f) * 1.25f);

    monster->Defeat(false);
    // The pointer obtained before is used again after this call, so placing a known key has to
    // update the same actor object instead of replacing it. The elite flag is taken anew as well,
    // which brings the capsule back to its plain size.
    world->PlaceActor(3, 5, 51, 50, UnknownVisual, 2, std::nullopt, false, 3, false);
    EXPECT_FALSE(monster->Defeated) << "placing a defeated actor revives it";
    EXPECT_TRUE(monster->Selectable);
    EXPECT_EQ(monster->Cell, (Cell{51, 50}));
    ExpectNear(monster->FallbackBody()->GetTransform().LocalScale(), glm::vec3(0.38f, 0.42f, 0.38f));

    world->personalShopOwners.insert(9);
    world->RemoveActor(1, 9);
    EXPECT_FALSE(world->personalShopOwners.contains(9)) << "the shop flag goes even without an actor";
    world->RemoveActor(3, 5);
    EXPECT_EQ(world->FindActor(3, 5), nullptr);
    // Removing a key that is already gone must do nothing.
    world->RemoveActor(3, 5);

    world->ClearScene();
    world->PlaceActor(3, 6, 50, 50, 1, 2, std::nullopt, false);
    EXPECT_TRUE(world->actors.empty()) << "no map, no actors";
}

TEST_F(MobileWorldTest, PlayerMovesInUnscaledTimeAndTheCameraFollowsAtAnyFrameRate) {
    // The same walk seen at 60 and at 30 frames per second leaves the focus on the same curve.
    auto focusAfter = [&](double frameSeconds) {
        EXPECT_TRUE(world->ShowMap(1, 77, {}, Spawn, 2));
        Frames(1, frameSeconds);
        world->MovePlayer(Spawn.x + 4, Spawn.y, 1.0f);
        Frames(static_cast<int>(std::lround(0.5 / frameSeconds)), frameSeconds);
        EXPECT_TRUE(world->PlayerMoving());
        return world->focus;
    };
    const glm::vec3 at60 = focusAfter(1.0 / 60);
    const glm::vec3 at30 = focusAfter(1.0 / 30);
    ExpectNear(at60, at30, 1e-3f);
    // Another 40 frames at 1/60 add about 0.67 seconds to the half second already walked, enough
    // for the walk to end.
    Frames(40);
    EXPECT_FALSE(world->PlayerMoving());
    EXPECT_TRUE(world->PlayerAtCell({Spawn.x + 4, Spawn.y}));
    EXPECT_EQ(world->PlayerDirection(), 1) << "walking towards +x faces east";
}

TEST_F(MobileWorldTest, CameraZoomOrbitAndShake) {
    ASSERT_TRUE(world->ShowMap(1, 77, {}, Spawn, 2));
    // The ratio scales the tangent of half the view angle, not the angle itself: from 12 degrees,
    // 1.2 gives 2 × atan(1.2 × tan 6°) = 14.377, not 14.4. Ratios 2.0 and 0.9 would give about
    // 23.7 and 10.8 and stop at the upper and lower limits instead.
    const struct {
        float ratio;
        float degrees;
    } zooms[] = {{1.2f, 14.377f}, {1.5f, 17.919f}, {2.0f, 18.485916f}, {0.9f, 11.459156f}};
    for (const auto& zoom : zooms) {
        // Starting each pass from 12 degrees keeps the ratios from multiplying up across the
        // table.
        world->view->SetFieldOfView(12);
        world->ZoomCamera(zoom.ratio);
        EXPECT_NEAR(world->view->FieldOfView(), zoom.degrees, 1e-3) << zoom.ratio;
    }

    const float heading = world->cameraHeading;
    const float pitch = world->cameraPitch;
    // Dragging turns the heading by 0.28 degrees per unit sideways and the pitch by 0.24 per unit
    // upwards or downwards, so 100 gives 28 and 50 gives 12.
    world->OrbitCamera({100, 0});
    EXPECT_FLOAT_EQ(world->cameraHeading, heading + 28);
    world->OrbitCamera({0, 50});
    EXPECT_FLOAT_EQ(world->cameraPitch, pitch + 12);

    const double start = engine.GetTime().RealtimeSinceStartup();
    world->ShakeFromCriticalHit(start);
    // The offset keeps its full length of 0.1 for the first 0.1 seconds, then fades and is exactly
    // zero from 0.2 on.
    for (double dt : {0.0, 0.05, 0.1}) EXPECT_NEAR(glm::length(world->CriticalShake(start + dt)), 0.1, 1e-6) << dt;
    EXPECT_LT(glm::length(world->CriticalShake(start + 0.18)), 0.04);
    EXPECT_EQ(world->CriticalShake(start + 0.2), glm::vec2(0, 0));
    world->CriticalShakeEnabled = false;
    // Clears the start time of the first shake, so the zero below is not measured against a shake
    // that is still recorded.
    world->criticalShakeAt = -1;
    world->ShakeFromCriticalHit(start);
    EXPECT_EQ(world->CriticalShake(start), glm::vec2(0, 0));
}

TEST_F(MobileWorldTest, FocusingACompanionFollowsItUntilItCannotBeSelected) {
    ASSERT_TRUE(world->ShowMap(1, 77, {}, Spawn, 2));
    world->PlaceActor(2, 40, 60, 60, 1, 2, 77, true);
    world->FocusControlledActors(40, false);
    Frames(120);
    const glm::vec3 companion = world->FindActor(2, 40)->Transform.GetTransform().WorldPosition();
    EXPECT_LT(glm::length(world->focus - companion), 0.01f);
    // An unselectable companion loses the camera but not the selection: the focus returns to the
    // avatar while IsCompanionSelected(40) stays true.
    world->FindActor(2, 40)->Selectable = false;
    Frames(120);
    EXPECT_LT(glm::length(world->focus - world->avatar->Transform.GetTransform().WorldPosition()), 0.01f);
    EXPECT_TRUE(world->IsCompanionSelected(40));
    EXPECT_FALSE(world->IsCompanionSelected(41));
}

}  // namespace
}  // namespace quorvel
