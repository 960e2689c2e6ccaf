/*
 * Checks how gp and wp packets become portals and time-space stones, and how the world finds them
 * again by cell, by distance or by a tap. The fixture shows a map in a bare MobileWorld with a
 * chosen screen size, and Receive passes lines straight to the portal handler. Views are kept in
 * one map, portalViews, whose key depends on the kind of map and on whether the entry is a stone.
 * Picking goes through the camera, so those tests step the runner before they tap.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GamePacket.h"
#include "content/MobileContentAssets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "world/MobileActorVisual.h"
#include "world/MobilePortalEffect.h"
#include "world/MobileWorld.h"
#include "world/SceneSearch.h"

namespace quorvel {
namespace {

constexpr Cell Spawn{24, 30};

class MobileWorldPortalsTest : public ::testing::Test {
protected:
    // TEST_F default-constructs its fixture, hence the default size; WidePortalsTest passes
    // another one.
    explicit MobileWorldPortalsTest(PixelSize screen = {1280, 720}) : runner(screen) {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        world = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
        EXPECT_TRUE(world->ShowMap(2, 7, {}, Spawn, 2));
        runner.Step();
    }
    // Detaches the shared assets while the engine they point to is still alive.
    ~MobileWorldPortalsTest() override { MobileContentAssets::Attach({}); }

    void Receive(const std::string& line) { world->HandlePortalPacket(GamePacket(line)); }

    // The viewport point of a cell's portal pick point, shifted by `pixels` to the right.
    glm::vec2 ViewportNear(Cell cell, float pixels) const {
        // Projects the raised pick point to pixels, shifts it there and divides by the view's
        // size, so the offset is exact in pixels although the result runs from 0 to 1.
        const glm::vec3 screen =
            world->view->WorldToScreenPoint(world->Position(cell.x, cell.y) + glm::vec3(0, MobileWorld::PortalPickLift, 0));
        const PixelRect rect = world->view->GetPixelRect();
        return {(screen.x + pixels - rect.x) / rect.width, (screen.y - rect.y) / rect.height};
    }

    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
};

// An effect of -1 means no model, which is the case for types -2, 3 and 20. Types without an entry
// of their own, such as 21 and -3, fall back to 800.
TEST_F(MobileWorldPortalsTest, PortalTypesPickTheirEffects) {
    const std::pair<std::int32_t, std::int32_t> table[] = {{-2, -1}, {-1, 819}, {0, 810}, {1, 811}, {2, 812},
                                                           {3, -1},  {4, 813},  {5, 814}, {6, 817}, {7, 818},
                                                           {8, 832}, {9, 800},  {19, 800}, {20, -1}, {21, 800}, {-3, 800}};
    for (const auto& [type, effect] : table) EXPECT_EQ(MobileWorld::PortalEffectFor(type), effect) << type;
}

// The gp fields are x, y, destination, type and portal id. The two portals in each pair differ
// only in their cell, so the number of views shows whether the cell is part of the key.
TEST_F(MobileWorldPortalsTest, PortalsAreKeyedAsTheirMapSays) {
    struct Case {
        const char* name;
        bool instance;
        std::vector<std::string> packets;
        std::size_t views;
    };
    const Case cases[] = {
        {"an instance keeps two portals to one map", true, {"gp 20 28 1 0 5", "gp 26 28 1 0 5"}, 2},
        {"a public map replaces by portal id", false, {"gp 20 28 1 0 5", "gp 26 28 1 0 5"}, 1},
        {"portal id -1 is keyed by destination and cell", false, {"gp 20 28 1 0 -1", "gp 26 28 1 0 -1"}, 2},
        {"too few or bad fields are dropped", false, {"gp 20 28 1 0", "gp 20 x 1 0 5", "wp 1 2 3"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Receive("mapclear");
        // Field 3 marks an instance. It is sent before the portals because it decides how they are
        // keyed.
        Receive(c.instance ? "c_map 0 2 1" : "c_map 0 2 0");
        for (const std::string& packet : c.packets) Receive(packet);
        EXPECT_EQ(world->portalViews.size(), c.views);
        EXPECT_EQ(world->SupportsPublicJourney(), !c.instance);
    }
}

TEST_F(MobileWorldPortalsTest, PortalsStandOnTheirCellsWithTheirEffect) {
    Receive("gp 20 28 1 0 5");
    const MobileWorld::PortalView& portal = world->portalViews.begin()->second;
    ASSERT_NE(portal.Root, nullptr);
    EXPECT_EQ(portal.Root->Name(), "Portal 20,28");
    EXPECT_EQ(portal.EffectId, 810);
    const glm::vec3 at = world->Position(20, 28);
    EXPECT_NEAR(glm::distance(portal.Root->GetTransform().WorldPosition(), at), 0, 1e-4);
    auto* effect = FindInSubtree<MobilePortalEffect>(*portal.Effect);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->sceneCamera, world->view);
    EXPECT_LT(effect->lifetime, 0) << "portals play for as long as they stand";

    // Kept only to compare identity; it must not be dereferenced after the rebuild below.
    SceneObject* root = portal.Root;
    Receive("gp 20 28 1 0 5");
    EXPECT_EQ(world->portalViews.begin()->second.Root, root) << "unchanged data keeps the nodes";
    Receive("gp 20 28 1 1 5");
    EXPECT_NE(world->portalViews.begin()->second.Root, root) << "a changed type rebuilds";
    EXPECT_EQ(world->portalViews.begin()->second.EffectId, 811);
    Receive("mapout");
    EXPECT_TRUE(world->portalViews.empty());
}

// Levels are kept only as a sensible pair: 30 to 20 and -1 to 20 both become (0, 0), as do missing
// fields, while a maximum of 0 is accepted, giving (30, 0). Field 4 picks the effect, 815 for 1
// and 816 for 9.
TEST_F(MobileWorldPortalsTest, StonesCarryLevelsAndAMarker) {
    struct Case {
        const char* packet;
        std::pair<std::int32_t, std::int32_t> levels;
        std::int32_t effect;
    };
    const Case cases[] = {
        {"wp 22 28 4 1 30 20", {0, 0}, 815}, {"wp 22 28 4 1 30 0", {30, 0}, 815},
        {"wp 22 28 4 9 10 20", {10, 20}, 816}, {"wp 22 28 4 9", {0, 0}, 816},
        {"wp 22 28 4 1 -1 20", {0, 0}, 815},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        Receive(c.packet);
        // Starts from values no case expects, so a call that leaves the pair untouched fails.
        std::pair<std::int32_t, std::int32_t> levels{-5, -5};
        ASSERT_TRUE(world->TryGetTimespaceLevels({22, 28}, levels));
        EXPECT_EQ(levels, c.levels);
        // All cases use stone id 4, so each packet updates the same entry. The leading true in the
        // key separates stones from portals.
        const MobileWorld::PortalView& stone = world->portalViews.at({true, 4, 0, 0});
        EXPECT_EQ(stone.EffectId, c.effect);
        EXPECT_EQ(stone.Root->Name(), "Time-Space 4");
        EXPECT_NE(stone.Marker, nullptr) << "the rune tablet stands on the stone";
    }
    EXPECT_TRUE(world->HasTimespaceStone({22, 28}));
    EXPECT_FALSE(world->HasTimespaceStone({22, 29}));
    EXPECT_EQ(world->NearestPortal({22, 28}, 2), std::nullopt) << "stones are no portals";
}

// The second argument is the largest squared distance in cells. From (20, 28), cell (21, 29) is 1
// + 1 = 2 away and (22, 28) is 4, so 2 covers just the neighbours and 9 reaches three cells along
// a row.
TEST_F(MobileWorldPortalsTest, NearestPortalCoversTheEightNeighbours) {
    Receive("gp 20 28 1 0 5");
    Receive("gp 30 28 1 3 6");  // type 3: no model and no walking into it
    EXPECT_EQ(world->NearestPortal({21, 29}, 2), (Cell{20, 28})) << "a diagonal neighbour (d² = 2)";
    EXPECT_EQ(world->NearestPortal({22, 28}, 2), std::nullopt) << "two cells away (d² = 4)";
    EXPECT_EQ(world->NearestPortal({22, 28}, 9), (Cell{20, 28})) << "the joystick's wider reach";
    EXPECT_EQ(world->NearestPortal({30, 28}, 2), std::nullopt);
    EXPECT_TRUE(world->HasJourneyPortal({20, 28}, 1) == false) << "only type -1 portals serve journeys";
    // A journey portal needs type -1 and the right destination, hence true for map 1 and false for
    // map 2.
    Receive("gp 24 34 1 -1 7");
    EXPECT_TRUE(world->HasJourneyPortal({24, 34}, 1));
    EXPECT_FALSE(world->HasJourneyPortal({24, 34}, 2));
}

TEST_F(MobileWorldPortalsTest, TapsPickPortalsWithinTheirTolerance) {
    Receive("gp 20 28 1 0 5");
    Receive("gp 30 28 1 3 6");
    runner.Step();
    Cell cell;
    // Both outputs start with the opposite of what is expected, so the pick has to write them.
    bool stone = true;
    std::int32_t destination = 0;
    // 1280 pixels wide: 1280 / 36 = 35.6 pixels.
    ASSERT_TRUE(world->TryPickPortal(ViewportNear({20, 28}, 35), cell, stone, destination));
    EXPECT_EQ(cell, (Cell{20, 28}));
    EXPECT_FALSE(stone);
    EXPECT_EQ(destination, 1);
    EXPECT_FALSE(world->TryPickPortal(ViewportNear({20, 28}, 36), cell, stone, destination));
    // Zero pixels off, so distance cannot be the reason for the miss.
    EXPECT_FALSE(world->TryPickPortal(ViewportNear({30, 28}, 0), cell, stone, destination))
        << "a portal without a model cannot be tapped";
}

class WidePortalsTest : public MobileWorldPortalsTest {
protected:
    // Same height as the default screen, so a tolerance taken from the height would not change.
    WidePortalsTest() : MobileWorldPortalsTest({1440, 720}) {}
};

// 1440 / 36 = 40 pixels, and the limit itself is excluded: 39.9 hits and 40 misses. A picked stone
// reports destination 0.
TEST_F(WidePortalsTest, ToleranceIsAThirtySixthOfTheWidth) {
    Receive("wp 20 28 4 1");
    runner.Step();
    Cell cell;
    bool stone = false;
    std::int32_t destination = -1;
    // Far to the side of the tablet's bounds, the distance rule alone decides.
    EXPECT_TRUE(world->TryPickPortal(ViewportNear({20, 28}, 39.9f), cell, stone, destination));
    EXPECT_TRUE(stone);
    EXPECT_EQ(destination, 0);
    EXPECT_FALSE(world->TryPickPortal(ViewportNear({20, 28}, 40), cell, stone, destination));
}

}  // namespace
}  // namespace quorvel
