/*
 * Drives actor visuals through a headless engine and checks what a camera would see: the clip and
 * frame chosen, the plane's placement, the gear layers and their tints, and the effects around the
 * body. The fixture holds an engine and a camera, and most of its tests set a motion, pose or
 * grade, step the clock and then draw, because the results are read from the drawn state. Plain
 * table tests cover lookups that need no camera, such as palettes, grades and outline offsets. The
 * later tests go through MobileSceneActor, which adds a fairy, wings and armour effects to a
 * visual. Asset access goes through a static attachment, so whoever attaches an engine's assets
 * has to detach them before that engine ends.
 */
#include "world/MobileActorVisual.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "content/MobileContentAssets.h"
#include "platform/assets/Assets.h"
#include "platform/core/TempDirectory.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SpriteRenderer.h"
#include "world/MobilePortalEffect.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWeaponGlow.h"
#include "world/SceneSearch.h"

namespace quorvel {
namespace {

using scene::Camera;

std::shared_ptr<const ui::Texture> Atlas() {
    // The static local keeps one opaque white texture for the whole run, so the sprites built here
    // share it and differ only in their rectangles.
    static const auto texture = std::make_shared<ui::Texture>(64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255));
    return texture;
}

// A sprite `width` × `height` pixels with its pivot at the middle of its bottom edge.
std::shared_ptr<const scene::Sprite> Sprite(float width = 16, float height = 32) {
    auto sprite = std::make_shared<scene::Sprite>();
    sprite->texture = Atlas();
    sprite->rect = {0, 0, width, height};
    sprite->pivot = {0.5f, 0};
    // With this density 16 × 32 pixels become 0.25 × 0.5 units, which the bounds and head checks
    // further down rely on.
    sprite->pixelsPerUnit = MobileActorClips::PixelsPerUnit;
    return sprite;
}

// Builds a clip whose frames all hold the same single layer: slot 0, moved 0.25 units to the
// right. The frames look alike, so tests tell them apart by the visual's frame number and not by
// the sprite.
MobileActorClip Clip(std::int32_t animation, std::int32_t direction, int frames, bool loop = true) {
    MobileActorClip clip{animation, direction, loop, false, {}};
    for (int i = 0; i < frames; ++i) clip.Frames.push_back({{{Sprite(), {0.25f, 0}, -1, 0, false}}, {}});
    return clip;
}

// `idle` names the animation that stands in when a requested one has no clip. With the default 0,
// a library needs a clip of animation 0 for that to work.
std::shared_ptr<MobileActorClips> Library(std::vector<MobileActorClip> clips, std::int32_t idle = 0) {
    auto library = std::make_shared<MobileActorClips>();
    library->IdleAnimation = idle;
    library->Clips = std::move(clips);
    return library;
}

// A headless engine with the map camera's pose: pitch 40, 30 units back from its focus and 0.6 up.
class ActorVisualTest : public ::testing::Test {
protected:
    // The assets are attached before a test body runs, because visuals look up content such as
    // ground sprites through the static attachment and not through this fixture's engine.
    ActorVisualTest() {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        camera = &engine.CreateObject("Camera").AddComponent<Camera>();
        camera->SetFieldOfView(12);
        Look(0);
        MobilePortalEffect::Register();
    }
    // A destructor's body runs before the members are destroyed, so the static attachment is
    // cleared while the engine it points to still exists.
    ~ActorVisualTest() override { MobileContentAssets::Attach({}); }

    // Poses the camera from a heading that counts from looking toward −z, hence the added 180. The
    // offset is in the camera's own axes: at heading 0 and pitch 40 the camera ends up near (0,
    // 19.7, 22.6), looking down at a point slightly above the focus.
    void Look(float heading, float pitch = 40, glm::vec3 focus = glm::vec3(0)) {
        const glm::quat rotation = scene::EulerRotation({pitch, heading + 180, 0});
        Transform& transform = camera->Object().GetTransform();
        transform.SetLocalRotation(rotation);
        transform.SetLocalPosition(focus + rotation * glm::vec3(0, 0.6f, -30));
    }

    // Each call makes a node of its own, so a test can hold several actors at once or destroy one
    // without touching the camera or the others.
    MobileActorVisual& Attach(std::shared_ptr<const MobileActorClips> library, bool player = false,
                              std::optional<MobileActorWear> wear = std::nullopt, const MobilePlayerAppearance& look = {}) {
        SceneObject& node = engine.CreateObject("Actor");
        return MobileActorVisual::Attach(node, std::move(library), std::move(wear), player, look);
    }

    // Moves the clock by `seconds` in one frame, then lets the visual draw.
    void Advance(MobileActorVisual& visual, double seconds, bool world = true) {
        runner.Step(1, seconds);
        // Passing false for `world` selects the preview placement, which stands the figure by
        // other rules than the map does.
        visual.FaceCamera(*camera, world);
    }

    // The runner has to be declared before the engine reference, since members are initialized in
    // declaration order and the reference is taken from it.
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    Camera* camera = nullptr;
};

// Compares each component separately, so a failure names the axis. A NaN component fails as well,
// because no comparison with NaN holds; the degenerate camera test depends on that.
void ExpectNear(glm::vec3 seen, glm::vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(seen.x, expected.x, tolerance);
    EXPECT_NEAR(seen.y, expected.y, tolerance);
    EXPECT_NEAR(seen.z, expected.z, tolerance);
}

TEST_F(ActorVisualTest, ClipChoiceMirrorsPartnersAndFallsBack) {
    struct Case {
        const char* what;
        bool player;
        std::vector<std::int32_t> directions;  // of animation 0; animation 8 has direction 2 only
        std::int32_t animation;
        std::int32_t facing;
        std::int32_t clipDirection;
        bool mirrored;
    };
    // The order of preference shows in the rows: an own clip, then a mirrored partner, then a
    // fallback. The partner pairs are 1 and 3, 4 and 5, 6 and 7. Players use a pair both ways,
    // while creatures only take 3 from 1, 4 from 5 and 7 from 6. Most rows also hold a direction 2
    // clip, so a missed partner would show up as 2 and not as a lucky match.
    const Case cases[] = {
        {"creatures never mirror 3 onto 1", false, {2, 3}, 0, 1, 2, false},
        {"players do", true, {2, 3}, 0, 1, 3, true},
        {"creature 3 from 1", false, {1, 2}, 0, 3, 1, true},
        {"creature 4 from 5", false, {5, 2}, 0, 4, 5, true},
        {"creature 7 from 6", false, {6, 2}, 0, 7, 6, true},
        {"creature 5 has no partner", false, {4, 2}, 0, 5, 2, false},
        {"player 5 from 4", true, {4, 2}, 0, 5, 4, true},
        {"player 6 from 7", true, {7, 2}, 0, 6, 7, true},
        {"players fall back to 0", true, {0, 2}, 0, 6, 0, false},
        {"0 and 2 have no partner", false, {1, 3}, 0, 2, 1, false},
        {"an own clip wins", true, {1, 3}, 0, 1, 1, false},
        {"a missing animation plays idle", false, {2, 6}, 77, 6, 6, false},
        {"an animation in another direction", false, {2}, 8, 5, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<MobileActorClip> clips;
        for (const std::int32_t d : c.directions) clips.push_back(Clip(0, d, 2));
        // The walk exists in direction 2 alone, so the last row, which faces 5, must keep the
        // animation and give up the direction.
        clips.push_back(Clip(8, 2, 2));
        auto& visual = Attach(Library(std::move(clips)), c.player);
        visual.SetStatePose(c.animation);
        // Animation 8 is the walk, and it is the moving flag that brings it up; the real facing is
        // set by the next call.
        if (c.animation == 8) visual.SetMotion(0, true);
        // The screen facing under this camera equals the world facing (heading 0).
        visual.SetMotion(c.facing, c.animation == 8);
        Advance(visual, 0.01);
        ASSERT_NE(visual.Clip(), nullptr);
        EXPECT_EQ(visual.Clip()->Direction, c.clipDirection);
        // No clip has animation 77, so that row lands on the library's idle animation, 0, while
        // its facing 6 is still honoured.
        EXPECT_EQ(visual.Clip()->Animation, c.animation == 77 ? 0 : c.animation);
        EXPECT_EQ(visual.Mirrored(), c.mirrored);
        visual.Object().Destroy();
    }
}

TEST_F(ActorVisualTest, ScreenFacingFollowsTheCameraHeading) {
    // Facings 0 to 3 are quarter turns and 4 to 7 the diagonals between them. A quarter-turn
    // heading therefore permutes each group within itself (at 90, 0 shows as 3 and 4 as 7), while
    // 225 swaps the groups (0 shows as 6 and 4 as 1).
    const struct {
        float heading;
        std::int32_t facings[8];
    } table[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7}},
        {90, {3, 0, 1, 2, 7, 4, 5, 6}},
        {180, {2, 3, 0, 1, 6, 7, 4, 5}},
        {225, {6, 7, 4, 5, 1, 2, 3, 0}},
    };
    std::vector<MobileActorClip> clips;
    // With a clip for all eight directions neither mirroring nor fallback can step in, so the
    // clip's direction must equal the screen facing.
    for (std::int32_t d = 0; d < 8; ++d) clips.push_back(Clip(0, d, 1));
    auto& visual = Attach(Library(std::move(clips)));
    for (const auto& row : table) {
        Look(row.heading);
        for (std::int32_t direction = 0; direction < 8; ++direction) {
            visual.SetMotion(direction, false);
            // The clock is not stepped here: a changed camera or motion has to take effect on the
            // next draw even when no time has passed.
            visual.FaceCamera(*camera, true);
            EXPECT_EQ(visual.ScreenDirection(), row.facings[direction]) << row.heading << " " << direction;
            EXPECT_EQ(visual.Clip()->Direction, row.facings[direction]);
        }
    }
}

TEST_F(ActorVisualTest, FramesLoopHoldAndRestart) {
    auto library = Library({Clip(0, 2, 4), Clip(4, 2, 3, true), Clip(10, 2, 3, false), Clip(43, 2, 5), Clip(8, 2, 6),
                            Clip(8, 3, 6), Clip(2, 2, 2, false)});
    auto& visual = Attach(library);
    Advance(visual, 0.001);
    // Idle was first shown by the draw just above, so its frames count from this moment and the
    // times below are offsets from it.
    const double t0 = runner.GetTime().UnscaledTime();
    // Takes a time relative to t0, not a step length: it advances by whatever is missing, draws,
    // and returns the frame shown.
    auto at = [&](double seconds) {
        Advance(visual, t0 + seconds - runner.GetTime().UnscaledTime());
        return visual.Frame();
    };
    // Idle loops over its 4 frames at 0.06 s a frame.
    EXPECT_EQ(at(0.07), 1);
    // 0.25 / 0.06 is 4.2, so the count has reached frame 4 and wraps to 0.
    EXPECT_EQ(at(0.25), 0);
    // An attack plays once at 0.054 s a frame with a 10 % reduction, then idle starts again at frame 0.
    visual.PlayAttack(10, 10);
    const double attackAt = runner.GetTime().UnscaledTime();
    // The reduction matters for this number: 0.11 / 0.054 is just above 2, whereas the plain 0.06
    // s frames would still show frame 1.
    EXPECT_EQ(at(0.25 + 0.11), 2) << "0.11 s is frame 2 at 0.054 s";
    EXPECT_TRUE(visual.AttackAnimating());
    EXPECT_EQ(visual.Clip()->Animation, 10);
    // Three frames of 0.054 s end at 0.162 s, so at 0.17 s the attack is over. Idle counted on
    // from t0 would be about seven frames along and not at 0, which is how the restart shows.
    EXPECT_EQ(at(attackAt - t0 + 0.17), 0);
    EXPECT_EQ(visual.Clip()->Animation, 0);
    EXPECT_FALSE(visual.AttackAnimating());
    // The death animation holds its last frame although its clip loops.
    visual.SetStatePose(4);
    const double deathAt = runner.GetTime().UnscaledTime() - t0;
    // The pose has been set but not drawn, and a death that has not appeared on screen must not
    // count as finished, or its holder could be removed too early.
    EXPECT_FALSE(visual.DeathFinished()) << "not shown yet";
    EXPECT_EQ(at(deathAt + 0.01), 0);
    EXPECT_FALSE(visual.DeathFinished());
    EXPECT_EQ(at(deathAt + 5), 2);
    EXPECT_TRUE(visual.DeathFinished());
    visual.SetStatePose(0);
    // A dance counts from its start; a later start begins its frames again.
    visual.SetWorldDance(t0 + 5.7);
    EXPECT_EQ(at(5.7 + 0.13), 2);
    visual.SetWorldDance(t0 + 5.8);
    EXPECT_EQ(at(5.8 + 0.01), 0);
    // Walking that turns keeps its frame timing; any other clip change restarts at frame 0.
    visual.SetWorldDance(-1);
    visual.SetMotion(2, true);
    EXPECT_EQ(at(6.0), 0);
    EXPECT_EQ(at(6.0 + 0.19), 3);
    visual.SetMotion(3, true);
    // The walk began at 6.0, and 0.25 / 0.06 is 4.2, so frame 4 shows that the turn to direction 3
    // kept the timing. A restart at the turn would show frame 0 or 1.
    EXPECT_EQ(at(6.0 + 0.25), 4);
    EXPECT_EQ(visual.Clip()->Direction, 3);
    visual.SetMotion(3, false);
    // Had idle taken over the walk's timing, 0.31 s would be step 5, which is frame 1 of its four;
    // 0 proves the restart.
    EXPECT_EQ(at(6.0 + 0.31), 0) << "idle again";
    EXPECT_EQ(visual.Clip()->Direction, 2) << "a creature's idle falls back to direction 2";
    // Moving stops a hit reaction; the reduction table: 20 % gives 0.048 s frames.
    visual.PlayHitReaction();
    EXPECT_EQ(at(6.35), 0);
    EXPECT_EQ(visual.Clip()->Animation, 2);
    visual.SetMotion(2, true);
    at(6.41);
    EXPECT_EQ(visual.Clip()->Animation, 8);
    visual.SetMotion(2, false);
    visual.PlayAttack(10, 20);
    // 0.1 / 0.048 is 2.08, so frame 2. With the 10 % reduction used earlier the same moment would
    // still be frame 1, so the two steps of the table are told apart.
    EXPECT_EQ(at(6.41 + 0.1), 2);
    // Attacks that are walking, idle or missing are not played.
    for (const std::int32_t pose : {-1, 8, 0, 55}) {
        // Clears the running one-shot. The attack started above is only 0.1 s into its 0.144 s, so
        // without this it would still count as animating and hide whether the new call was
        // refused.
        visual.StartOneShot(-1, 0.06);
        visual.PlayAttack(pose, 0);
        EXPECT_FALSE(visual.AttackAnimating()) << pose;
    }
}

// The counters report work done, not results, so this guards the caching: a draw that needs no new
// placement or facing must skip both. The clip has a single frame, which keeps frame changes from
// causing a new placement.
TEST_F(ActorVisualTest, AStillActorUnderAStillCameraRecomputesNothing) {
    auto& visual = Attach(Library({Clip(0, 2, 1)}));
    Advance(visual, 0.1);
    const auto placements = visual.Placements(), facings = visual.FacingComputations();
    for (int i = 0; i < 5; ++i) Advance(visual, 0.1);
    EXPECT_EQ(visual.Placements(), placements);
    EXPECT_EQ(visual.FacingComputations(), facings);
    visual.Object().GetTransform().SetLocalPosition({0.5f, 0, 0});
    Advance(visual, 0.1);
    EXPECT_EQ(visual.Placements(), placements + 1) << "moving places the plane again";
    EXPECT_EQ(visual.FacingComputations(), facings) << "the facing stays while the camera does not turn";
    // Turning the camera does invalidate the facing, since the same world direction may now show
    // another side of the actor.
    Look(30);
    Advance(visual, 0.1);
    EXPECT_EQ(visual.FacingComputations(), facings + 1);
}

TEST_F(ActorVisualTest, ThePlaneStandsUprightWithItsGoldenPlacement) {
    // In the first pose the plane leans back only about 7 degrees (its up has y 0.9927) although
    // the camera looks down at 40. Seen at that angle it would look too short, so its height is
    // stretched: 0.582 against 0.494 in width, a factor of about 1.18. The second pose adds a
    // diagonal heading and an off-centre actor, so that errors hidden by zeros in the first come
    // out.
    const struct {
        float pitch, heading;
        glm::vec3 focus, actor;
        glm::vec3 position, up, forward;
        float scaleX, scaleY;
    } poses[] = {
        {40, 0, {0, 0, 0}, {0, 0, 0}, {0, 0.228900f, 0.261970f}, {0, 0.992712f, -0.120514f}, {0, -0.120514f, -0.992712f},
         0.494203f, 0.582040f},
        {55, 225, {2, 0.5f, 3}, {3, 0.7f, 1}, {2.839378f, 1.009705f, 0.876965f}, {0.190386f, 0.963071f, 0.190386f},
         {0.680994f, -0.269246f, 0.680994f}, 0.493735f, 0.637454f},
    };
    auto& visual = Attach(Library({Clip(0, 2, 1)}));
    for (const auto& pose : poses) {
        SCOPED_TRACE(pose.heading);
        Look(pose.heading, pose.pitch, pose.focus);
        visual.Object().GetTransform().SetLocalPosition(pose.actor);
        visual.FaceCamera(*camera, true);
        const Transform& plane = visual.Billboard().GetTransform();
        ExpectNear(plane.WorldPosition(), pose.position);
        ExpectNear(plane.Up(), pose.up);
        ExpectNear(plane.Forward(), pose.forward);
        // Depth takes the width's scale; only the height carries the stretch.
        ExpectNear(plane.LocalScale(), {pose.scaleX, pose.scaleY, pose.scaleX});
    }
}

TEST_F(ActorVisualTest, BehindTheCameraOrDegenerateThePlaneJustFacesIt) {
    auto& visual = Attach(Library({Clip(0, 2, 1)}));
    // The fallback scale below is half the body scale, 0.5 × 1.25 = 0.625 on every axis. A value
    // other than 1 shows that the fallback still applies the body scale.
    visual.SetBodyScale(1.25f);
    // Behind the camera.
    const glm::vec3 behind = camera->Object().GetTransform().WorldPosition() - camera->Forward() * 2.0f;
    visual.Object().GetTransform().SetLocalPosition(behind);
    visual.FaceCamera(*camera, true);
    const Transform& plane = visual.Billboard().GetTransform();
    ExpectNear(plane.WorldPosition(), behind);
    ExpectNear(plane.Forward(), camera->Forward());
    ExpectNear(plane.LocalScale(), glm::vec3(0.625f));
    // Straight down onto a point at depth 1: both of the stretch's terms are 0, and 0/0 must not be placed.
    Transform& view = camera->Object().GetTransform();
    view.SetLocalRotation(scene::EulerRotation({90, 0, 0}));
    view.SetLocalPosition({4, 1, 4});
    visual.Object().GetTransform().SetLocalPosition({4, 0, 4});
    visual.FaceCamera(*camera, true);
    ExpectNear(plane.WorldPosition(), {4, 0, 4});
    ExpectNear(plane.LocalScale(), glm::vec3(0.625f));
    // The rotation is not compared in this pose, so a matrix entry is checked instead: a NaN in
    // the rotation would spread into it.
    EXPECT_TRUE(std::isfinite(plane.WorldMatrix()[0][0]));
}

TEST_F(ActorVisualTest, AfterimagesSampleOnTheirIntervalAndFade) {
    // The setting is in milliseconds and the result in seconds. Zero or a negative value means the
    // default of 0.1 s, and other values are held between 0.016 and 1 s, so 5 ms becomes 0.016 and
    // 5000 ms becomes 1.
    const struct {
        float milliseconds;
        float seconds;
    } intervals[] = {{0, 0.1f}, {-3, 0.1f}, {5, 0.016f}, {5000, 1}, {250, 0.25f}};
    auto& visual = Attach(Library({Clip(0, 2, 1)}));
    for (const auto& c : intervals) {
        visual.ConfigureAfterimages(3, c.milliseconds);
        EXPECT_FLOAT_EQ(visual.AfterimageInterval(), c.seconds) << c.milliseconds;
    }
    visual.ConfigureAfterimages(3, 0);
    Transform& node = visual.Object().GetTransform();
    // Each step of 0.11 s is just longer than the 0.1 s interval, so each pass takes one sample at
    // the position set right before it.
    for (int i = 0; i < 3; ++i) {
        node.SetLocalPosition({0.2f * static_cast<float>(i), 0, 0});
        Advance(visual, 0.11);
    }
    // The three newest samples, at 0.4, 0.2 and 0 along x; the current position is 0.6.
    node.SetLocalPosition({0.6f, 0, 0});
    // 0.01 s is too short for another sample, so the three old ones remain while the actor itself
    // has moved on to 0.6.
    Advance(visual, 0.01);
    std::vector<float> alphas;
    for (const auto& slot : visual.Afterimages()) {
        ASSERT_TRUE(slot.Sampled);
        ASSERT_TRUE(slot.Root->ActiveSelf());
        alphas.push_back(slot.Layers.front()->Color().a);
    }
    // Slots need not be in order of age, so the opacities are sorted before comparing. They rise
    // in equal steps up to one half: 0.5 × 1/3, 0.5 × 2/3 and 0.5.
    std::sort(alphas.begin(), alphas.end());
    EXPECT_NEAR(alphas[0], 0.5f / 3, 1e-5f);
    EXPECT_NEAR(alphas[1], 0.5f * 2 / 3, 1e-5f);
    EXPECT_NEAR(alphas[2], 0.5f, 1e-5f);
    // A sample where the actor stands is not shown; a hidden cloak drops them all.
    visual.SetCloakOpacity(255, true);
    Advance(visual, 0.01);
    for (const auto& slot : visual.Afterimages()) EXPECT_FALSE(slot.Root->ActiveSelf());
    visual.ConfigureAfterimages(1, 0);
    EXPECT_EQ(visual.Afterimages().size(), 1u);
}

TEST(ActorVisualTables, HairTintComesFromThePalette) {
    const std::uint8_t palette[10][3] = {{168, 119, 142}, {236, 159, 55}, {91, 131, 196}, {156, 109, 199}, {248, 73, 7},
                                         {150, 97, 48},   {78, 143, 95},  {113, 96, 85},  {132, 138, 162}, {249, 74, 74}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(MobileActorVisual::PlayerHairTint(i), ui::Color::FromRgba8(palette[i][0], palette[i][1], palette[i][2]));
    }
    // 12 does not wrap round to entry 2: both 12 and −7 lie outside the table and take entry 1.
    // The exception is −1, which means no tint and gives white.
    EXPECT_EQ(MobileActorVisual::PlayerHairTint(12), MobileActorVisual::PlayerHairTint(1));
    EXPECT_EQ(MobileActorVisual::PlayerHairTint(-7), MobileActorVisual::PlayerHairTint(1));
    EXPECT_EQ(MobileActorVisual::PlayerHairTint(-1), (ui::Color{1, 1, 1, 1}));
    ExpectNear(MobileActorVisual::NativeWorldDirection(4), glm::vec3(-1, 0, -1) / std::sqrt(2.0f));
    // 12 is not treated as 4 either, although it is 8 more: its z points the other way.
    ExpectNear(MobileActorVisual::NativeWorldDirection(12), glm::vec3(-1, 0, 1) / std::sqrt(2.0f));
}

// Gear parts: slot s of part library `s` draws a sprite whose width tells the slot (8 + s pixels).
class ActorWearTest : public ActorVisualTest {
protected:
    static MobileActorClip PartClip(std::int32_t slot, int frames, std::int32_t direction = 2) {
        MobileActorClip clip{0, direction, true, false, {}};
        // Parts have no horizontal offset, unlike the body from Clip, and their frames carry no
        // part order, since that order is set on the body's frames.
        for (int i = 0; i < frames; ++i) clip.Frames.push_back({{{Sprite(8.0f + float(slot)), {0, 0}, -1, slot, false}}, {}});
        return clip;
    }

    // Builds a full set: slot 0 is the body, whose frames carry `order`, and slots 1 to 7 each get
    // a part with as many frames, so that a missing layer in a test comes from the rule under test
    // and not from a missing clip.
    MobileActorWear Wear(std::vector<std::uint8_t> order, int bodyFrames = 2) {
        MobileActorClip body = Clip(0, 2, bodyFrames);
        for (auto& frame : body.Frames) frame.PartOrder = order;
        MobileActorWear wear;
        wear.parts[0] = Library({body});
        for (std::int32_t slot = 1; slot < 8; ++slot) {
            wear.parts[static_cast<std::size_t>(slot)] = Library({PartClip(slot, bodyFrames)});
        }
        return wear;
    }

    // The slots of the layers drawn, back to front (the body's width is 16).
    static std::vector<int> Drawn(const MobileActorVisual& visual) {
        std::vector<int> slots;
        for (std::size_t i = 0; i < visual.LayersDrawn(); ++i) {
            const float width = visual.Renderers()[i]->GetSprite()->rect.z;
            // Slots 1 to 7 give widths 9 to 15, so 16 can only be the body and the width alone
            // identifies the slot.
            slots.push_back(width == 16 ? 0 : static_cast<int>(width) - 8);
        }
        return slots;
    }
};

// The first order has seven entries, yet slot 7 is still drawn, last. The third has all eight, and
// its 9 names no slot: that turn draws nothing, and the slot 5 it leaves out is not filled in.
TEST_F(ActorWearTest, PartsDrawInTheFramesPartOrder) {
    const struct {
        std::vector<std::uint8_t> order;
        bool wig;
        std::vector<int> drawn;
    } cases[] = {
        {{0, 1, 2, 3, 4, 5, 6}, false, {0, 1, 2, 3, 4, 5, 6, 7}},
        {{6, 7, 5, 0, 1, 2, 3, 4}, false, {6, 7, 5, 0, 1, 2, 3, 4}},
        {{6, 7, 9, 0, 1, 2, 3, 4}, false, {6, 7, 0, 1, 2, 3, 4}},
        // A wig replaces the hair: at the hat's turn, or at the hair's when the hat comes before body and hair.
        {{0, 1, 2, 3, 4, 5, 6, 7}, true, {0, 1, 3, 4, 5, 6, 7}},
        {{3, 0, 1, 2, 4, 5, 6, 7}, true, {0, 1, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        MobileActorWear wear = Wear(c.order);
        wear.wig = c.wig;
        wear.WigTint = MobileActorWear::HatPalette[5];
        MobilePlayerAppearance look;
        look.HairColor = 2;
        auto& visual = Attach(wear.Body(), true, wear, look);
        Advance(visual, 0.01);
        EXPECT_EQ(Drawn(visual), c.drawn);
        for (std::size_t i = 0; i < visual.LayersDrawn(); ++i) {
            const auto& color = visual.Renderers()[i]->Color();
            const int slot = Drawn(visual)[i];
            // A wig is drawn in the hat's slot, so slot 3 takes the wig tint only when one is
            // worn; a plain hat stays white like the other gear. Hair in slot 2 takes the tint of
            // the look's hair colour.
            const ui::Color expected = slot == 3 && c.wig ? MobileActorWear::HatPalette[5]
                                       : slot == 2        ? MobileActorVisual::PlayerHairTint(2)
                                                          : ui::Color{1, 1, 1, 1};
            EXPECT_FLOAT_EQ(color.r, expected.r) << slot;
            EXPECT_FLOAT_EQ(color.b, expected.b) << slot;
        }
        visual.Object().Destroy();
    }
}

TEST_F(ActorWearTest, PartsFollowTheBodyAndItsFrames) {
    MobileActorWear wear = Wear({}, 3);
    // The body reaches frames 0 to 2 and the armour only 0 and 1, so the last body frame has no
    // armour frame to pair with.
    wear.parts[1] = Library({PartClip(1, 2)});  // one frame fewer than the body
    auto& visual = Attach(wear.Body(), true, wear);
    Advance(visual, 0.01);
    // An empty part order falls back to drawing the slots by number.
    EXPECT_EQ(Drawn(visual), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // Two frames of 0.06 s bring the body to its third frame. The short part is left out there and
    // neither holds its last frame nor wraps to its first.
    Advance(visual, 0.12);
    EXPECT_EQ(visual.Frame(), 2);
    EXPECT_EQ(Drawn(visual), (std::vector<int>{0, 2, 3, 4, 5, 6, 7})) << "no armour layer for the extra body frame";
    // The weapon renderers are the ones of slots 6 and 7.
    visual.DrawWeaponGlow({7, 10});
    ASSERT_NE(visual.WeaponGlow(), nullptr);
}

TEST(ActorWearTables, PreferredDirection) {
    // Makes a part library with one animation 0 clip for each direction given; the flag marks the
    // clip as imported, which decides whether the part may override the facing.
    auto part = [](std::vector<std::pair<std::int32_t, bool>> directions) {
        std::vector<MobileActorClip> clips;
        for (const auto& [direction, imported] : directions) {
            clips.push_back({0, direction, true, imported, {{}}});
        }
        return Library(std::move(clips));
    };
    MobileActorWear wear;
    wear.parts[3] = part({{2, true}});
    EXPECT_EQ(wear.PreferredDirection(0, 3, 1), 2) << "an imported part drawn only facing 2";
    // The arguments are the animation, the wanted facing and its mirror partner, with −1 for a
    // facing that has none.
    EXPECT_EQ(wear.PreferredDirection(0, 2, -1), 2);
    // A part without any clip of the animation has no say, so the wanted facing 3 stands.
    EXPECT_EQ(wear.PreferredDirection(5, 3, 1), 3) << "a pose the part lacks entirely";
    // This part is not imported, yet its direction 1 matches the partner of 3 and so beats the 2
    // that the imported part in slot 3 would ask for.
    wear.parts[1] = part({{1, false}});
    EXPECT_EQ(wear.PreferredDirection(0, 3, 1), 1) << "the mirrored facing wins at once";
    // The same lone direction 2 as at the start, now without the imported flag: the part no longer
    // pulls the facing away from 3.
    wear.parts[3] = part({{2, false}});
    wear.parts[1] = nullptr;
    EXPECT_EQ(wear.PreferredDirection(0, 3, 1), 3) << "not imported";
}

TEST(ActorWearTables, LoadsPartsByTheLooksItems) {
    HeadlessRunner runner;
    // There is no fixture here, so the test attaches the assets itself and detaches them at its
    // end.
    MobileContentAssets::Attach({&runner.GetEngine().GetAssets(), nullptr, {}, {}});
    // Our art: class 1, gender 0; items of the built-in catalog (visuals: tunic 0, chain vest 1, straw hat 0,
    // sword 0, blade skin 5, fox mask 0, parrying dagger 4, festival robe 2, festival hat 1).
    MobilePlayerAppearance look{.Class = 1, .Gender = 0, .Hair = 1, .HairColor = 16, .Morph = 0, .Gear = {}};
    auto wear = MobileActorWear::Load(look);
    ASSERT_TRUE(wear);
    EXPECT_NE(wear->parts[1], nullptr) << "no armour still asks for visual 0";
    EXPECT_NE(wear->parts[2], nullptr) << "hair style 1";
    EXPECT_EQ(wear->parts[3], nullptr);
    EXPECT_EQ(wear->parts[6], nullptr);
    EXPECT_EQ(wear->WigTint, MobileActorWear::HatPalette[0]) << "hair colour 16 tints a wig white";
    look.Gear = {.Armor = 22, .Hat = 31, .Mask = 34, .Secondary = 11, .Primary = 1, .CostumeHat = 9999, .WeaponSkin = 51};
    wear = MobileActorWear::Load(look);
    ASSERT_TRUE(wear);
    // The library names read class, gender, slot, visual: the vest is class 1, gender 0, slot 1,
    // visual 1. Load gives the same pointer for the same name, so comparing pointers shows which
    // library was chosen.
    EXPECT_EQ(wear->parts[1], MobileActorClips::Load("Quorvel/Actors/gear-1-0-1-1"));
    EXPECT_EQ(wear->parts[3], MobileActorClips::Load("Quorvel/Actors/gear-1-0-3-0")) << "an unknown costume hat falls back";
    EXPECT_EQ(wear->parts[4], MobileActorClips::Load("Quorvel/Actors/gear-1-0-4-0"));
    EXPECT_EQ(wear->parts[5], MobileActorClips::Load("Quorvel/Actors/gear-1-0-5-4"));
    EXPECT_EQ(wear->parts[6], MobileActorClips::Load("Quorvel/Actors/gear-1-0-6-5")) << "the skin before the weapon";
    EXPECT_FALSE(wear->wig);
    // The festival costumes cover the vest and the straw hat with looks of their own (robe 2, festival hat 1).
    look.Gear.CostumeSuit = 71;
    look.Gear.CostumeHat = 72;
    wear = MobileActorWear::Load(look);
    ASSERT_TRUE(wear);
    EXPECT_EQ(wear->parts[1], MobileActorClips::Load("Quorvel/Actors/gear-1-0-1-2"));
    EXPECT_EQ(wear->parts[3], MobileActorClips::Load("Quorvel/Actors/gear-1-0-3-1"));
    // Two null pointers would also compare equal above, so the libraries are asserted to exist
    // before the differences below mean anything.
    ASSERT_NE(wear->parts[1], nullptr);
    ASSERT_NE(wear->parts[3], nullptr);
    EXPECT_NE(wear->parts[1], MobileActorClips::Load("Quorvel/Actors/gear-1-0-1-1")) << "not the vest it covers";
    EXPECT_NE(wear->parts[3], MobileActorClips::Load("Quorvel/Actors/gear-1-0-3-0")) << "not the hat it covers";
    look.Class = 9;
    // Missing gear merely leaves its slot empty, as the hat did at first, but without a body there
    // is nothing to dress and the whole load fails.
    EXPECT_FALSE(MobileActorWear::Load(look)) << "no body library";
    // The attachment points into the runner's engine, which ends with this function, so it is
    // cleared first.
    MobileContentAssets::Attach({});
}

TEST(EquipmentGradeTables, GradesHalosAndArmourEffects) {
    const struct {
        const char* text;
        // The last digit becomes the first value and the digits before it the second: "57" gives 7
        // and 5, "108" gives 8 and 10. Negative numbers and text that is no number give the empty
        // grade.
        MobileEquipmentGrade grade;
    } reads[] = {{"57", {7, 5}}, {"-3", {0, 0}}, {"x", {0, 0}}, {"0", {0, 0}}, {"108", {8, 10}}};
    for (const auto& r : reads) EXPECT_EQ(MobileEquipmentGrade::Read(r.text), r.grade) << r.text;

    using Style = MobileWeaponHaloStyle;
    // Both values have to be in range: 9 in the first or 11 in the second gives no halo and armour
    // effect 0, just as the empty grade does. Within range the second value sets the first halo's
    // style, apart from the lowest steps, where the first value matters too: {1, 1} turns slowly
    // and {7, 1} fast.
    const struct {
        MobileEquipmentGrade grade;
        Style first;
        float firstScale;
        std::uint8_t firstRed, firstAlpha;
        Style second;
        float secondScale;
        std::uint8_t secondAlpha;
        std::int32_t armour;
    } rows[] = {
        {{1, 1}, Style::SlowCircular, 1, 255, 128, Style::None, 0, 0, 3034},
        {{7, 1}, Style::FastCircular, 1, 255, 128, Style::None, 0, 0, 3034},
        {{3, 4}, Style::FastCircular, 1, 255, 128, Style::None, 0, 0, 3027},
        {{8, 4}, Style::FastCircular, 1, 255, 128, Style::SlowCircular, 0.15f, 127, 3000},
        {{2, 6}, Style::Progressive, 1.15f, 0, 128, Style::None, 0, 0, 3029},
        {{7, 7}, Style::Progressive, 1.15f, 255, 128, Style::SlowCircular, 0.15f, 127, 3001},
        {{5, 9}, Style::Always, 1.15f, 0, 128, Style::None, 0, 0, 3032},
        {{7, 8}, Style::Always, 1.15f, 255, 128, Style::FastCircular, 0.2f, 175, 3033},
        {{1, 10}, Style::Always, 1.15f, 255, 128, Style::FastCircular, 0.2f, 175, 3002},
        {{7, 10}, Style::Always, 1.15f, 255, 128, Style::Progressive, 0.7f, 255, 3035},
        {{9, 5}, Style::None, 0, 0, 0, Style::None, 0, 0, 0},
        {{3, 11}, Style::None, 0, 0, 0, Style::None, 0, 0, 0},
        {{0, 0}, Style::None, 0, 0, 0, Style::None, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.grade.Rarity) + " " + std::to_string(row.grade.Upgrade));
        const auto [first, second] = MobileEquipmentVisuals::Weapon(row.grade);
        EXPECT_EQ(first.Style, row.first);
        EXPECT_FLOAT_EQ(first.Scale, row.firstScale);
        EXPECT_EQ(first.Color[0], row.firstRed);
        EXPECT_EQ(first.Color[3], row.firstAlpha);
        EXPECT_EQ(second.Style, row.second);
        EXPECT_FLOAT_EQ(second.Scale, row.secondScale);
        EXPECT_EQ(second.Color[3], row.secondAlpha);
        EXPECT_EQ(MobileEquipmentVisuals::ArmorEffect(row.grade), row.armour);
    }
}

TEST(EquipmentGradeTables, OutlineOffsets) {
    std::array<glm::vec2, 4> offsets{};
    float scale = 1;
    EXPECT_EQ(MobileWeaponGlow::OutlineOffsets(MobileWeaponHaloStyle::SlowCircular, 0.25, offsets, scale), 2);
    // The slow style covers half a turn in one second, so 0.25 s is an eighth of a turn, and 1.8 ×
    // sin 45° is about 1.27.
    EXPECT_NEAR(offsets[0].x, 1.8f * std::sin(3.14159265f / 4), 1e-5f);
    EXPECT_NEAR(offsets[1].y, 1.8f * std::sin(3.14159265f / 4), 1e-5f);
    EXPECT_EQ(MobileWeaponGlow::OutlineOffsets(MobileWeaponHaloStyle::FastCircular, 0.25, offsets, scale), 2);
    EXPECT_NEAR(offsets[0].x, 1.8f, 1e-5f) << "half a turn in half the time";
    // `scale` goes in as the halo's full size and comes back as the size at the given moment, so
    // it has to be set again before a call that expects the full size.
    scale = 1.15f;
    // The style repeats every 6 s, so 7.5 s is the same moment as 1.5 s. That is the peak, where
    // the whole 1.15 is used.
    EXPECT_EQ(MobileWeaponGlow::OutlineOffsets(MobileWeaponHaloStyle::Progressive, 6 + 1.5, offsets, scale), 4);
    EXPECT_FLOAT_EQ(scale, 1.15f) << "the swell at its top";
    scale = 1.15f;
    MobileWeaponGlow::OutlineOffsets(MobileWeaponHaloStyle::Progressive, 0.75, offsets, scale);
    // At 0.75 s the swell is halfway up, so half of the extra 0.15 is added to 1.
    EXPECT_FLOAT_EQ(scale, 1.075f);
    // The swell takes the first 3 s of the 6 s cycle; for the rest no copies are drawn, and a
    // count of 0 tells the caller so. The samples cover both ends of the pause.
    for (const double off : {3.0, 4.5, 5.99}) {
        EXPECT_EQ(MobileWeaponGlow::OutlineOffsets(MobileWeaponHaloStyle::Progressive, off, offsets, scale), 0) << off;
    }
    EXPECT_EQ(MobileWeaponGlow::OutlineOffsets(MobileWeaponHaloStyle::Always, 0, offsets, scale), 4);
    EXPECT_EQ(offsets[1], glm::vec2(0, -4));
    EXPECT_EQ(MobileWeaponGlow::OutlineOffsets(MobileWeaponHaloStyle::None, 0, offsets, scale), 0);
}

TEST_F(ActorVisualTest, WeaponGlowCopiesTheWeaponLayerUnlessItIsInvisible) {
    MobileActorClip clip = Clip(0, 2, 1);
    // Slot 6 marks this layer as a weapon, which is how the glow finds it. It comes after the
    // body's layer, so its renderer has index 1.
    clip.Frames[0].Layers.push_back({Sprite(10, 40), {0.3f, 0.1f}, -1, 6, false});
    auto& visual = Attach(Library({clip}));
    Advance(visual, 0.01);
    visual.DrawWeaponGlow({});
    EXPECT_EQ(visual.WeaponGlow(), nullptr) << "made on the first glowing grade";
    visual.DrawWeaponGlow({7, 10});
    ASSERT_NE(visual.WeaponGlow(), nullptr);
    const scene::SpriteRenderer* weapon = visual.Renderers()[1];
    // Rows 0 and 1 are the two halos of this weapon. The first is sorted one step behind it and
    // the second one step in front; with the same parent, both follow the weapon's plane.
    for (const int row : {0, 1}) {
        const auto* copy = visual.WeaponGlow()->Row(row)[0];
        ASSERT_NE(copy, nullptr);
        EXPECT_TRUE(copy->Enabled());
        EXPECT_EQ(copy->GetSprite(), weapon->GetSprite());
        EXPECT_EQ(copy->SortingOrder(), weapon->SortingOrder() + (row == 0 ? -1 : 1));
        EXPECT_EQ(copy->Object().Parent(), weapon->Object().Parent());
    }
    // 128 is the first halo's alpha for this grade in the halo table, here as a fraction of 255.
    EXPECT_NEAR(visual.WeaponGlow()->Row(0)[0]->Color().a, 128 / 255.0f, 1e-6f);
    EXPECT_EQ(visual.WeaponGlow()->Row(2)[0], nullptr) << "no weapon part";
    visual.SetCloakOpacity(0, true);
    // The glow copies the weapon's state when it is drawn, so a change of cloak shows in it only
    // after another draw.
    visual.DrawWeaponGlow({7, 10});
    EXPECT_FALSE(visual.WeaponGlow()->Row(0)[0]->Enabled()) << "a stealthed weapon shows no outline";
}

TEST_F(ActorVisualTest, GroundMarksShadowCloakBoundsAndHead) {
    auto& visual = Attach(Library({Clip(0, 2, 1)}));
    Advance(visual, 0.01);
    visual.DrawGroundMark(MobileActorVisual::GroundMarkSelected);
    ASSERT_NE(visual.Shadow(), nullptr) << "our ground sprites";
    ASSERT_NE(visual.GroundMarker(), nullptr);
    // Both marks are sorted below 0 to stay behind the body, with the shadow under the marker.
    EXPECT_EQ(visual.Shadow()->SortingOrder(), -2);
    EXPECT_EQ(visual.GroundMarker()->SortingOrder(), -1);
    EXPECT_EQ(visual.Shadow()->Object().Name(), "Actor shadow");
    EXPECT_NEAR(visual.Shadow()->Color().a, 127 / 255.0f, 1e-6f);
    // Cloaking acts at once, without another draw: the body takes the new alpha, while the shadow
    // and marker disappear entirely.
    visual.SetCloakOpacity(127, true);
    EXPECT_FALSE(visual.Shadow()->Enabled());
    EXPECT_FALSE(visual.GroundMarker()->Enabled());
    EXPECT_NEAR(visual.Renderers()[0]->Color().a, 127 / 255.0f, 1e-6f);
    visual.SetCloakOpacity(255, false);
    // The mark chosen earlier is remembered while hidden, so uncloaking brings it back without
    // another DrawGroundMark.
    EXPECT_TRUE(visual.GroundMarker()->Enabled());
    visual.DrawGroundMark(MobileActorVisual::GroundMarkNone);
    EXPECT_FALSE(visual.GroundMarker()->Enabled());
    EXPECT_TRUE(visual.Shadow()->Enabled());

    // The layer is 16 × 32 pixels from (0.25, 0) in sprite units: a quarter unit wide, half a unit high.
    const scene::Bounds& bounds = visual.BodyBounds();
    ExpectNear(bounds.center, {0.25f, 0.25f, 0});
    ExpectNear(bounds.extents, {0.125f, 0.25f, 0});
    // The head point keeps the top of the bounds, 0.5, but lies on the plane's own middle line at
    // x 0, not at the bounds' centre of 0.25, so a sideways layer does not shift it.
    ExpectNear(visual.HeadPoint(), visual.Billboard().GetTransform().TransformPoint({0, 0.5f, 0}));
    ui::Rect rect;
    float depth = 0;
    ASSERT_TRUE(visual.TryGetScreenBounds(*camera, rect, depth));
    const Transform& plane = visual.Billboard().GetTransform();
    // The left edge lies at 0.25 − 0.125 = 0.125. The plane leans and the view is in perspective,
    // so its two left corners can differ in screen x and in depth, and the smaller of each is
    // expected.
    const glm::vec3 low = camera->WorldToScreenPoint(plane.TransformPoint({0.125f, 0, 0}));
    const glm::vec3 high = camera->WorldToScreenPoint(plane.TransformPoint({0.125f, 0.5f, 0}));
    EXPECT_NEAR(rect.x, std::min(low.x, high.x), 1e-2f);
    EXPECT_NEAR(rect.y, low.y, 1e-2f);
    EXPECT_GT(rect.width, 0);
    EXPECT_GT(rect.height, rect.width);
    EXPECT_NEAR(depth, std::min(low.z, high.z), 1e-2f) << "the nearer of the left corners";
}

TEST_F(ActorVisualTest, PreviewModeStandsTheLowestPointOnTheNode) {
    MobileActorClip clip = Clip(0, 2, 1);
    clip.Frames[0].Layers[0].Offset = {0, -0.5f};
    auto& visual = Attach(Library({clip}), true);
    visual.SetMotion(2, false);
    Advance(visual, 0.01, false);
    const Transform& plane = visual.Billboard().GetTransform();
    // The layer hangs 0.5 below the plane's origin, so the plane is raised by just that much along
    // the camera's up and its lowest point meets the node.
    ExpectNear(plane.WorldPosition(), camera->Up() * 0.5f);
    // A preview uses the full scale of 1, without the world placement's halving or its stretch.
    ExpectNear(plane.LocalScale(), glm::vec3(1));
    SceneObject* shadow = visual.Object().FindChild("Actor shadow");
    ASSERT_NE(shadow, nullptr) << "a flat shadow under the node";
    EXPECT_NEAR(shadow->GetTransform().LocalEulerAngles().x, 90, 1e-3f);
    const auto placements = visual.Placements();
    // The still-camera saving holds in preview too: a second identical draw places nothing.
    Advance(visual, 0.01, false);
    EXPECT_EQ(visual.Placements(), placements);
}

// The scene actor's accessories: the fairy drifts beside its character at 1.3 times the head's height, the weapon
// glow hides with the actor's effects.
TEST_F(ActorVisualTest, TheFairyFollowsAndTheGlowHidesWithTheEffects) {
    MobileActorClip clip = Clip(0, 2, 1);
    clip.Frames[0].Layers.push_back({Sprite(10, 40), {0.3f, 0.1f}, -1, 6, false});
    auto& visual = Attach(Library({clip}), true);
    MobileSceneActor actor(visual.Object(), &visual, {}, 0, -1, nullptr);
    actor.SetEquipmentGrades({7, 10}, {3, 6});
    EXPECT_EQ(actor.ArmorEffect(), 3029);
    actor.Fairy = {.Worn = true, .Element = 1, .Rate = 10, .Morph = 20};
    // The fairy trails behind its goal, so it gets many frames to settle before its height is
    // compared tightly.
    for (int i = 0; i < 240; ++i) {
        runner.Step();
        // The clock steps first and the actor draws afterwards, so each draw sees the new time.
        actor.Draw(*camera, true, -1, -1, true);
    }
    EXPECT_EQ(actor.ShownFairy(), 0) << "a morph outside 0..14 and 66 shows fairy 0";
    ASSERT_NE(actor.FairyVisual(), nullptr) << "our fairy model";
    const glm::vec3 fairy = actor.FairyVisual()->GetTransform().WorldPosition();
    const glm::vec3 feet = visual.Object().GetTransform().WorldPosition();
    EXPECT_NEAR(fairy.y, feet.y + 1.3f * (actor.HeadPoint().y - feet.y), 1e-4f);
    EXPECT_LT(glm::length(glm::vec2(fairy.x - feet.x, fairy.z - feet.z)), 0.9f) << "it drifts close by";
    EXPECT_TRUE(visual.WeaponGlow()->Row(0)[0]->Enabled());

    // The first argument turns the cloak on and the second chooses its kind: true is the
    // translucent one, false the remote stealth tried in the wings test.
    actor.SetCloak(true, true, false);
    actor.Draw(*camera, true, -1, -1, true);
    EXPECT_FALSE(visual.WeaponGlow()->Row(0)[0]->Enabled()) << "a translucent cloak hides the effects";
    EXPECT_TRUE(actor.FairyVisual()->ActiveSelf()) << "the fairy stays with its own";
    actor.Defeat(false);
    actor.Draw(*camera, true, -1, -1, true);
    EXPECT_FALSE(actor.FairyVisual()->ActiveSelf());

    actor.Fairy.Morph = 66;
    actor.Draw(*camera, true, -1, -1, true);
    // The wanted fairy is recorded even when it has no model, so the number shown and the missing
    // visual are separate facts.
    EXPECT_EQ(actor.ShownFairy(), 66);
    EXPECT_EQ(actor.FairyVisual(), nullptr) << "no model 66 among ours";
    actor.Fairy.Worn = false;
    actor.Draw(*camera, true, -1, -1, true);
    // With no fairy visual present the recorded number is left alone. Wings behave differently:
    // taking them off sets their number back to 0.
    EXPECT_EQ(actor.ShownFairy(), 66) << "nothing to take down";
}

// Upgrade wings hang on the actor's back: they slide toward the camera when the actor faces away from it, turn with
// the facing the screen shows, and hide with the effects, a cloak, a defeat and the poses that hide them.
TEST_F(ActorVisualTest, WingsSitBehindTheBodyAndHideWithIt) {
    // Animation 1 is there for the gesture below, and both animations have directions 0 and 2, so
    // turning the actor never falls back to another facing.
    auto& visual = Attach(Library({Clip(0, 0, 1), Clip(0, 2, 1), Clip(1, 2, 1), Clip(1, 0, 1)}), true);
    MobileSceneActor actor(visual.Object(), &visual, {}, 0, -1, nullptr);
    actor.WingEffectId = 1206;
    const auto draw = [&](bool effects = true) {
        runner.Step();
        actor.Draw(*camera, true, -1, -1, effects);
    };
    draw();
    EXPECT_EQ(actor.ShownWings(), 1206);
    ASSERT_NE(actor.WingVisual(), nullptr) << "our wing model";
    ASSERT_NE(actor.WingEffect(), nullptr);
    EXPECT_EQ(&actor.WingVisual()->Parent()->GetTransform(), &actor.Transform.GetTransform());
    EXPECT_EQ(actor.WingEffect()->lifetime, -1) << "wings never end by themselves";
    EXPECT_FLOAT_EQ(actor.WingEffect()->entityHeight, MobileSceneActor::StandingHeight);
    EXPECT_TRUE(actor.WingEffect()->visible);

    // The camera looks toward −z from the +z side: facing 2 (world +z) faces it, facing 0 turns away from it.
    ExpectNear(actor.WingVisual()->GetTransform().LocalPosition(), glm::vec3(0));
    // The height is dropped and the rest normalized, because wings turn about the upright axis
    // only and must not tilt with the camera's pitch.
    const glm::vec3 flat = glm::normalize(glm::vec3(camera->Forward().x, 0, camera->Forward().z));
    // The wings' back points away from the camera.
    ExpectNear(actor.WingEffect()->actorFacing * glm::vec3(0, 0, 1), flat);
    actor.Direction = 0;
    draw();
    // The actor's back now faces the camera, so the wings move 0.18 toward it (+z) and come in
    // front of the body; facing the camera they stay at 0.
    ExpectNear(actor.WingVisual()->GetTransform().LocalPosition(), glm::vec3(0, 0, 0.18f));
    ExpectNear(actor.WingEffect()->actorFacing * glm::vec3(0, 0, 1), -flat);

    struct Case {
        const char* what;
        std::function<void()> apply;
        bool effects;
        std::function<void()> undo;
    };
    // Each case is undone and drawn again, which proves both that the wings return and that a case
    // cannot pass on what the one before it left behind.
    const Case cases[] = {
        {"effects off", [] {}, false, [] {}},
        {"a pose that hides wings", [&] { actor.SetGesture(1, false); }, true, [&] { actor.ClearGesture(1); }},
        {"a translucent cloak", [&] { actor.SetCloak(true, true, false); }, true,
         [&] { actor.SetCloak(false, true, false); }},
        {"remote stealth", [&] { actor.SetCloak(true, false, false); }, true,
         [&] { actor.SetCloak(false, false, false); }},
        {"defeat", [&] { actor.Defeat(false); }, true, [&] { actor.Revive(false); }},
    };
    for (const Case& c : cases) {
        c.apply();
        draw(c.effects);
        EXPECT_FALSE(actor.WingEffect()->visible) << c.what;
        c.undo();
        draw();
        EXPECT_TRUE(actor.WingEffect()->visible) << c.what;
    }

    actor.WingEffectId = 0;
    draw();
    EXPECT_EQ(actor.WingVisual(), nullptr) << "taken off with the upgrade";
    EXPECT_EQ(actor.ShownWings(), 0);
}

// Armour of an effect grade spawns its effect at once and then every 5 s of unscaled time, each one playing out on
// its own; a new grade replaces the effect at once, and hidden effects take it down.
TEST_F(ActorVisualTest, ArmourEffectsComeEveryFiveSecondsAndFollowTheGrade) {
    auto& visual = Attach(Library({Clip(0, 2, 1)}), true);
    MobileSceneActor actor(visual.Object(), &visual, {}, 0, -1, nullptr);
    actor.SetEquipmentGrades({}, {3, 5});
    const auto draw = [&](double seconds = HeadlessRunner::DefaultFrameSeconds, bool effects = true) {
        // One frame of the given length followed by one draw: a long step therefore passes time
        // without the draws that would normally fall within it.
        runner.Step(1, seconds);
        actor.Draw(*camera, true, -1, -1, effects);
    };
    draw();
    EXPECT_EQ(actor.ShownArmorEffect(), 3028);
    ASSERT_NE(actor.ArmorVisual(), nullptr);
    EXPECT_EQ(actor.ArmorVisual()->Name(), "Quorvel/WorldEffects/3028");
    auto* player = FindInSubtree<MobilePortalEffect>(*actor.ArmorVisual());
    ASSERT_NE(player, nullptr);
    // The effect lasts 1.8 s, so the 2 s step below is enough to see it end.
    EXPECT_EQ(player->lifetime, 1800);
    EXPECT_FLOAT_EQ(player->entityHeight, MobileSceneActor::StandingHeight);
    ASSERT_EQ(player->layers.size(), 3u);
    EXPECT_FALSE(player->layers[1].Renderers.at(0)->Enabled()) << "the motes' orbiting anchor is hidden";
    EXPECT_TRUE(player->layers[0].Renderers.at(0)->Enabled());
    const auto nodes = [&] {
        std::size_t count = 0;
        ForEachInSubtree(*actor.ArmorVisual(), [&count](SceneObject&) { ++count; });
        return count;
    };
    SceneObject* const first = actor.ArmorVisual();
    const std::size_t firstNodes = nodes();
    const std::size_t firstParticles = player->LiveParticles(2);
    // Without this, the later comparison of particle counts could pass as 0 equal to 0.
    ASSERT_GT(firstParticles, 0u);

    // The effect player deactivates its own node when it has played out.
    const auto playing = [&] { return FindInSubtree<MobilePortalEffect>(*actor.ArmorVisual())->Object().ActiveSelf(); };
    draw(2.0);
    EXPECT_FALSE(playing()) << "the first effect has played out";
    draw(2.9);
    EXPECT_FALSE(playing()) << "4.9 s: not yet the next";
    draw(0.15);
    ASSERT_TRUE(playing()) << "past 5 s: the next one";
    EXPECT_EQ(actor.ArmorVisual()->Name(), "Quorvel/WorldEffects/3028");
    EXPECT_EQ(actor.ArmorVisual(), first) << "played again on the same nodes";
    EXPECT_EQ(nodes(), firstNodes) << "its particles' copies serve again";
    EXPECT_EQ(player->LiveParticles(2), firstParticles) << "emitted afresh, as the first time";
    // The first start lies about 5 s back, so a tolerance of 0.2 s is enough to tell the new start
    // from the old one.
    EXPECT_NEAR(player->startsAt, runner.GetTime().RealtimeSinceStartup(), 0.2) << "timed from the new start";

    actor.SetEquipmentGrades({}, {7, 10});
    draw();
    EXPECT_EQ(actor.ShownArmorEffect(), 3035);
    ASSERT_NE(actor.ArmorVisual(), nullptr);
    EXPECT_EQ(actor.ArmorVisual()->Name(), "Quorvel/WorldEffects/3035") << "a new grade shows at once";
    const auto& children = actor.Transform.Children();
    EXPECT_EQ(std::count_if(children.begin(), children.end(),
                            [](const SceneObject* child) {
                                // A destroyed node may stay in the list of children for a while,
                                // so one that is already being destroyed counts as gone.
                                return child->Name() == "Quorvel/WorldEffects/3028" && !child->Destroying();
                            }),
              0)
        << "the old one goes";

    draw(HeadlessRunner::DefaultFrameSeconds, false);
    EXPECT_EQ(actor.ArmorVisual(), nullptr) << "hidden effects take it down";
    EXPECT_EQ(actor.ShownArmorEffect(), 0);
    // Taking the effect down also forgets its timer: it returns on the next draw and does not wait
    // out the rest of the 5 s.
    draw();
    ASSERT_NE(actor.ArmorVisual(), nullptr) << "and shown again it comes back at once";

    actor.SetEquipmentGrades({}, {9, 10});
    draw();
    EXPECT_EQ(actor.ArmorEffect(), 0);
    EXPECT_EQ(actor.ArmorVisual(), nullptr) << "a grade without effect";
}

// Wing and armour models that are missing are remembered as missing: a model appearing later is not read.
TEST_F(ActorVisualTest, MissingAccessoryModelsStayMissing) {
    auto& first = Attach(Library({Clip(0, 2, 1)}), true);
    MobileSceneActor actor(first.Object(), &first, {}, 0, -1, nullptr);
    actor.WingEffectId = 1299;
    // The effect is requested by number, since none of the grades tested here lead to 3099. These
    // draws have to come before the folder is mounted, because it is the failed lookup that gets
    // remembered.
    actor.DrawArmorEffect(*camera, 3099);
    actor.Draw(*camera, true, -1, -1, true);
    EXPECT_EQ(actor.ShownWings(), 1299);
    EXPECT_EQ(actor.WingVisual(), nullptr);
    EXPECT_EQ(actor.ArmorVisual(), nullptr);

    TempDirectory overlay;
    const std::filesystem::path builtIn = Assets::FindBuiltInFolder();
    // Real models are copied under the two missing numbers, so the files found later are valid and
    // cannot fail for another reason.
    for (const auto& [from, to] : {std::pair{"ActorAccessories/Wings/1206.glb", "ActorAccessories/Wings/1299.glb"},
                                   std::pair{"WorldEffects/3028.glb", "WorldEffects/3099.glb"}}) {
        const std::filesystem::path target = overlay.path() / "Quorvel" / to;
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(builtIn / "Quorvel" / from, target);
    }
    ASSERT_TRUE(engine.GetAssets().Mount(overlay.path(), Assets::MountPosition::Front));
    // Shows that the model can be loaded by now, so the null visuals below come from the
    // remembered miss.
    ASSERT_TRUE(MobileContentAssets::LoadBuiltIn("Quorvel/ActorAccessories/Wings/1299", AssetType::Model));

    // A second actor is used because the memory is shared: an actor that never asked before still
    // gets nothing.
    auto& second = Attach(Library({Clip(0, 2, 1)}), true);
    MobileSceneActor later(second.Object(), &second, {}, 0, -1, nullptr);
    later.WingEffectId = 1299;
    later.Draw(*camera, true, -1, -1, true);
    later.DrawArmorEffect(*camera, 3099);
    EXPECT_EQ(later.WingVisual(), nullptr);
    EXPECT_EQ(later.ArmorVisual(), nullptr);
    // The folder is unmounted while it still exists; `overlay` is destroyed at the end of the
    // test, before the fixture's engine.
    engine.GetAssets().Unmount(overlay.path());
}

}  // namespace
}  // namespace quorvel
