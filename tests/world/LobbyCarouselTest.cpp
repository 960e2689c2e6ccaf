// The lobby carousel on the manual clock: the stage from our model, characters and companions where they stand,
// the spin-in and the drag, facings by yaw, side picking, re-dressing; and a snapshot of three characters.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "content/MobileContentAssets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Snapshot.h"
#include "platform/scene/Camera.h"
#include "support/RenderSupport.h"
#include "world/MobileActorVisual.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr int Width = 1280;
constexpr int Height = 720;
constexpr std::int32_t FairyItem = 44;

// Hair follows the gender and the hair colour is the class plus two, so looks that differ in class
// or gender differ in several fields: Look(1, 0) has hair 0 and colour 3, Look(2, 1) has hair 1
// and colour 4. The tests rely on this when they compare an actor's whole look with its slot.
MobilePlayerAppearance Look(std::int32_t playerClass, std::int32_t gender, MobileWornGear gear = {}) {
    return {.Class = playerClass, .Gender = gender, .Hair = gender, .HairColor = playerClass + 2, .Morph = 0,
            .Gear = gear};
}

// A class of -1 marks a slot without a character. It still counts as a position in the carousel,
// but no side actor is made for it.
const MobilePlayerAppearance Empty = Look(-1, 0);

// The world is created only after the assets are attached. The destructor body runs before the
// members are destroyed, so the attached content lets go of the engine's assets while the engine
// still exists. The view is 1280 by 720, the 16:9 shape that the field of view check expects.
class LobbyCarouselTest : public ::testing::Test {
protected:
    LobbyCarouselTest() {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        world = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
    }
    ~LobbyCarouselTest() override { MobileContentAssets::Attach({}); }

    glm::vec3 PositionOf(const MobileSceneActor& actor) const { return actor.Transform.GetTransform().WorldPosition(); }
    static void ExpectNear(glm::vec3 seen, glm::vec3 wanted) {
        EXPECT_NEAR(seen.x, wanted.x, 1e-4f);
        EXPECT_NEAR(seen.y, wanted.y, 1e-4f);
        EXPECT_NEAR(seen.z, wanted.z, 1e-4f);
    }
    // Viewport coordinates run from 0 to 1 on both axes with y growing upwards; the depth is
    // dropped because picking needs only the screen position.
    glm::vec2 Viewport(glm::vec3 point) const {
        const glm::vec3 v = world->view->WorldToViewportPoint(point);
        return {v.x, v.y};
    }

    HeadlessRunner runner{{Width, Height}};
    // Members are initialised in the order they are declared, so the runner must stay above this
    // reference.
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
};

TEST_F(LobbyCarouselTest, TheSelectedCharacterStandsInTheMiddleAndItsNeighboursOnTheStones) {
    const std::vector<MobilePlayerAppearance> slots{Look(1, 0, {.Primary = 1}), Look(2, 1), Empty};
    // Neighbours wrap round the list: with slot 0 of three selected, slot 1 stands on the right
    // and slot 2, the empty one, would stand on the left.
    world->ShowCharacterCarousel(slots, 0, 0, {}, 0);
    ASSERT_TRUE(world->CarouselShown());
    ASSERT_TRUE(world->avatar);
    EXPECT_EQ(world->avatar->Look, slots[0]);
    ExpectNear(PositionOf(*world->avatar), {0, 0, 0});
    ASSERT_EQ(world->lobbySideCharacters.size(), 1u) << "slot 2 on the left is empty";
    const MobileSceneActor& right = *world->lobbySideCharacters[0];
    EXPECT_EQ(right.Look, slots[1]);
    EXPECT_EQ(right.Direction, 2);
    // The stones of our stage stand where the fallback would put them.
    ExpectNear(world->LobbySlotPosition(1), {4.65f, 0.44f, 5.9f});
    ExpectNear(world->LobbySlotPosition(-1), {-4.65f, 0.44f, 5.9f});
    ExpectNear(PositionOf(right), world->LobbySlotPosition(1));
    EXPECT_TRUE(world->avatar->Sprite()) << "drawn as sprites, not the fallback body";

    // The camera: at its place, looking at the focus, 39 degrees high at 16:9.
    ExpectNear(world->view->Object().GetTransform().WorldPosition(), {0, 8.4f, -11.9f});
    const glm::vec3 focus = world->view->WorldToViewportPoint({0, 0.8f, -1.5f});
    EXPECT_NEAR(focus.x, 0.5f, 1e-4f);
    EXPECT_NEAR(focus.y, 0.5f, 1e-4f);
    EXPECT_NEAR(world->view->FieldOfView(), 39, 1e-3f);

    // Rebuilding keeps the stage and replaces the characters; a map hides it.
    SceneObject* stage = world->lobbyBackdrop;
    world->ShowCharacterCarousel(slots, 1, 1, {}, 0);
    EXPECT_EQ(world->lobbyBackdrop, stage);
    EXPECT_EQ(world->avatar->Look, slots[1]);
    EXPECT_EQ(world->lobbySideCharacters.size(), 1u) << "slot 0 on the left, slot 2 on the right is empty";
    ExpectNear(PositionOf(*world->lobbySideCharacters[0]), world->LobbySlotPosition(-1));
    ASSERT_TRUE(world->ShowMap(1, 77, slots[0], {48, 52}, 2));
    EXPECT_FALSE(stage->ActiveSelf());
    EXPECT_FALSE(world->CarouselShown());
    EXPECT_TRUE(world->lobbySideCharacters.empty());
}

// With a single slot both neighbours would wrap round to the selected character itself, so the
// sides must stay empty. Picking goes by the stones as well as by the characters, so both sides
// still answer.
TEST_F(LobbyCarouselTest, OneSlotShowsOnlyTheMiddleAndTheStonesStillPick) {
    world->ShowCharacterCarousel({Look(0, 0)}, 0, 0, {}, 0);
    EXPECT_TRUE(world->avatar);
    EXPECT_TRUE(world->lobbySideCharacters.empty());
    for (const std::int32_t side : {-1, 1}) {
        SCOPED_TRACE(side);
        const glm::vec3 stone = world->LobbySlotPosition(side);
        const glm::vec2 onStone = Viewport(stone);
        EXPECT_EQ(world->LobbySideAt({onStone.x, onStone.y}), side);
        // An offset of 0.2 is 144 of the 720 pixel rows, enough to leave the stone; 0 means that
        // neither side was hit.
        EXPECT_EQ(world->LobbySideAt({onStone.x, onStone.y + 0.2f}), 0) << "above the stone";
    }
    EXPECT_EQ(world->LobbySideAt({0.5f, 0.4f}), 0) << "the middle";
}

TEST_F(LobbyCarouselTest, TappingASideCharacterPicksItsSide) {
    world->ShowCharacterCarousel({Look(1, 0), Look(2, 1), Look(3, 0)}, 0, 0, {}, 0);
    ASSERT_EQ(world->lobbySideCharacters.size(), 2u);
    runner.Step(1, 0.02);
    for (const auto& side : world->lobbySideCharacters) {
        ui::Rect bounds;
        float depth = 0;
        ASSERT_TRUE(side->TryGetScreenBounds(*world->view, bounds, depth));
        // High up on the character, well above its stone.
        const ui::Vec2 point{(bounds.x + bounds.width / 2) / Width, (bounds.y + bounds.height * 0.8f) / Height};
        EXPECT_EQ(world->LobbySideAt(point), PositionOf(*side).x < 0 ? -1 : 1);
    }
}

// A spin direction of 1 starts at a yaw of 85 degrees and turns at -140 degrees a second; -1
// mirrors both signs. The turn therefore lasts 85 / 140, about 0.61 seconds.
TEST_F(LobbyCarouselTest, TheSpinInEndsFacingTheCameraAndADragStopsIt) {
    world->ShowCharacterCarousel({Look(1, 0), Look(2, 1)}, 1, 1, {}, 0);
    EXPECT_EQ(world->yaw, 85);
    EXPECT_EQ(world->rotationSpeed, -140);
    EXPECT_EQ(world->avatar->Direction, MobileWorld::PreviewDirection(85));
    // Ten frames of 0.05 seconds turn the character by 70 degrees, which leaves 15.
    for (int frame = 0; frame < 10; ++frame) runner.Step(1, 0.05);
    EXPECT_NEAR(world->yaw, 85 - 140 * 0.5f, 1e-3f) << "still turning after 0.5 s";
    // After 0.65 seconds the turn would have covered 91 degrees and passed the front by 6. The yaw
    // has to stop at exactly 0, which is why it is compared without a tolerance.
    for (int frame = 0; frame < 3; ++frame) runner.Step(1, 0.05);
    EXPECT_EQ(world->yaw, 0) << "done after about 0.61 s";
    EXPECT_EQ(world->rotationSpeed, 0);
    EXPECT_EQ(world->avatar->Direction, 2);

    world->ShowCharacterCarousel({Look(1, 0), Look(2, 1)}, 0, -1, {}, 0);
    runner.Step(1, 0.1);
    const float turned = world->yaw;
    EXPECT_NEAR(turned, -85 + 14, 1e-3f);
    // A drag of 10 turns the character by -8 degrees, 0.8 for each unit, so the yaw goes from -71
    // to -79.
    world->RotateCharacter(10);
    EXPECT_EQ(world->rotationSpeed, 0);
    EXPECT_NEAR(world->yaw, turned - 8, 1e-3f);
    // Half a second of the old spin would add 70 degrees and bring the yaw to -9, so a drag that
    // failed to stop it would show clearly.
    runner.Step(1, 0.5);
    EXPECT_NEAR(world->yaw, turned - 8, 1e-3f) << "the drag stopped the spin where it was";
    EXPECT_EQ(world->avatar->Direction, MobileWorld::PreviewDirection(turned - 8));
}

// Each facing covers 45 degrees around a multiple of 45, and yaws outside 0 to 360 wrap: -400 is
// the same as 320, nearest to 315, hence facing 6. The exact halves are fixed too: 22.5 stays with
// 0, while 67.5 goes up to 90 and 337.5 up to 360, as rounding halves to the even eighth gives.
TEST(LobbyCarousel, YawTurnsIntoFacingsByEighths) {
    const struct {
        float yaw;
        std::int32_t facing;
    } cases[] = {{0, 2},      {22.5f, 2}, {22.6f, 7}, {45, 7},   {67.5f, 3}, {90, 3},    {135, 4},
                 {180, 0},    {225, 5},   {270, 1},   {315, 6},  {337.5f, 2}, {360, 2},  {-45, 6},
                 {-90, 1},    {-400, 6},  {720, 2}};
    for (const auto& c : cases) EXPECT_EQ(MobileWorld::PreviewDirection(c.yaw), c.facing) << c.yaw;
}

TEST_F(LobbyCarouselTest, CompanionsStandBesideOrAroundAtTheirScale) {
    // The last argument changes the layout. With 2, the first two companions flank the character
    // at x = -1.03 and 1.03 and the third stands further out; with 0, the first one already takes
    // a place in the outer group.
    world->ShowCharacterCarousel({Look(1, 0)}, 0, 0, {1, 2, 3}, 2);
    ASSERT_EQ(world->lobbyCompanions.size(), 3u);
    ExpectNear(PositionOf(*world->lobbyCompanions[0]), {-1.03f, 0, -0.25f});
    ExpectNear(PositionOf(*world->lobbyCompanions[1]), {1.03f, 0, -0.25f});
    ExpectNear(PositionOf(*world->lobbyCompanions[2]), {2.55f, 0, -1.32f});
    for (const auto& companion : world->lobbyCompanions) {
        EXPECT_EQ(companion->Transform.GetTransform().LocalScale(), glm::vec3(MobileWorld::LobbyCompanionScale));
    }
    // At -0.8 degrees for each unit, a drag of -112.5 gives a yaw of 90, which is facing 3.
    world->RotateCharacter(-112.5f);  // 90 degrees
    runner.Step(1, 0.02);
    for (const auto& companion : world->lobbyCompanions) EXPECT_EQ(companion->Direction, 3) << "turned with it";

    world->ShowCharacterCarousel({Look(1, 0)}, 0, 0, {1, 2, 3}, 0);
    ExpectNear(PositionOf(*world->lobbyCompanions[0]), {-1.27f, 0, -1.64f});
    // Sixteen companions are more than the thirteen places, so the last three are left out, and
    // index 12 is the last one that can be checked.
    std::vector<std::int32_t> many(16, 1);
    world->ShowCharacterCarousel({Look(1, 0)}, 0, 0, many, 16);
    ASSERT_EQ(world->lobbyCompanions.size(), 13u) << "as many as the stage has places";
    ExpectNear(PositionOf(*world->lobbyCompanions[12]), {-0.44f, 0, -3.16f});
}

TEST_F(LobbyCarouselTest, AWornFairyDriftsAndTheCreationPreviewRedresses) {
    world->ShowCharacterCarousel({Look(1, 0, {.Fairy = FairyItem})}, 0, 0, {}, 0);
    // The fairy's state is set as soon as the carousel is shown; its visual is checked after a
    // frame has passed.
    EXPECT_EQ(world->avatar->Fairy, (MobileFairyState{true, 0, 0, 0}));
    runner.Step(1, 0.02);
    EXPECT_TRUE(world->avatar->FairyVisual());

    world->UpdateCharacterPreview(Look(1, 1));
    EXPECT_EQ(world->avatar->Look, Look(1, 1));
    // Once the carousel is hidden, a preview update must not bring a new avatar into being.
    world->Hide();
    world->UpdateCharacterPreview(Look(1, 0));
    EXPECT_FALSE(world->avatar) << "nothing to re-dress off the stage";
}

TEST_F(LobbyCarouselTest, SnapshotOfThreeCharacters) {
    const std::vector<MobilePlayerAppearance> slots{
        Look(2, 1, {.Armor = 22, .Hat = 31, .Primary = 2}),
        Look(1, 0, {.Armor = 21, .Primary = 1, .Fairy = FairyItem}),
        Look(3, 1, {.Armor = 21, .Primary = 3}),
    };
    // Slot 1 is selected, so slot 0 stands on the left and slot 2 on the right, and all three are
    // in the picture.
    world->ShowCharacterCarousel(slots, 1, 0, {301, 302}, 1);
    runner.Step(2, 0.02);
    const Snapshot shot = RenderScene(engine, Width, Height);
    // The picture is saved before any check on it, so it is there to look at when a check below
    // fails.
    SaveArtifact(shot, "lobby-carousel");

    // Each character covers pixels unlike the stage behind it at its screen bounds' middle row.
    std::vector<const MobileSceneActor*> shown{world->avatar.get()};
    for (const auto& side : world->lobbySideCharacters) shown.push_back(side.get());
    ASSERT_EQ(shown.size(), 3u);
    for (const MobileSceneActor* actor : shown) {
        ui::Rect bounds;
        float depth = 0;
        ASSERT_TRUE(actor->TryGetScreenBounds(*world->view, bounds, depth));
        EXPECT_GT(bounds.height, 60) << "readable at this size";
        std::set<std::uint32_t> colours;
        // Bounds count rows from the bottom and the snapshot counts them from the top. Bounds that
        // start at 200 with a height of 100 have their middle at 250, which is image row 720 - 1 -
        // 250 = 469.
        const int y = Height - 1 - static_cast<int>(bounds.y + bounds.height / 2);
        for (int x = static_cast<int>(bounds.x); x < static_cast<int>(bounds.x + bounds.width); ++x) {
            const Rgba8 seen = shot.At(x, y);
            // Red, green and blue are packed into one number so that the set counts distinct
            // colours; alpha is left out, as it would make equal colours look different.
            colours.insert(static_cast<std::uint32_t>(seen.r) << 16 | static_cast<std::uint32_t>(seen.g) << 8 | seen.b);
        }
        EXPECT_GT(colours.size(), 6u) << "a drawn character, not flat background";
    }
}

}  // namespace
}  // namespace quorvel
