/*
 * Checks which effects the world shows for eff, eff_g, ct and su packets, where they sit and when
 * they go. The fixture builds a bare MobileWorld without the app, shows a map and places two
 * monsters, 2001 and 2002. Receive hands a line straight to the world's effect handler, so the
 * list changes at once, while movement, visibility and expiry need a runner step. The assertions
 * read worldEffects, whose order is the order in which the surviving effects were added.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/GamePacket.h"
#include "content/MobileContentAssets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "world/MobilePortalEffect.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr Cell Spawn{48, 52};

class MobileWorldEffectsTest : public ::testing::Test {
protected:
    MobileWorldEffectsTest() {
        // The attached assets are shared by all content loading and point into this engine, so
        // they must be set before ShowMap and detached in the destructor, whose body runs while
        // the engine still exists.
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        world = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
        EXPECT_TRUE(world->ShowMap(1, 7, {}, Spawn, 2));
        world->PlaceActor(3, 2001, Spawn.x + 2, Spawn.y, 1, 2, std::nullopt, false);
        world->PlaceActor(3, 2002, Spawn.x - 3, Spawn.y + 2, 1, 2, std::nullopt, false);
        runner.Step();
    }
    ~MobileWorldEffectsTest() override { MobileContentAssets::Attach({}); }

    // Runs no frame, so a test must step the runner itself when it checks something that is
    // updated per frame.
    void Receive(const std::string& line) { world->HandleWorldEffectPacket(GamePacket(line)); }
    std::vector<std::int32_t> Shown() const {
        std::vector<std::int32_t> ids;
        for (const auto& effect : world->worldEffects) ids.push_back(effect.Id);
        return ids;
    }

    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
};

// The optional fourth field is a duration: a positive one replaces the same number on that owner,
// 0 removes it, and without one the effects pile up. 5001 and 5002 are icons, of which an owner
// has one at a time.
TEST_F(MobileWorldEffectsTest, EffectsOverActorsReplaceAsTheirNumbersSay) {
    struct Case {
        const char* name;
        std::vector<std::string> packets;
        std::vector<std::int32_t> shown;
    };
    const Case cases[] = {
        {"one icon effect per owner", {"eff 3 2001 5001", "eff 3 2001 5002"}, {5002}},
        {"icons of different owners stay", {"eff 3 2001 5001", "eff 3 2002 5002"}, {5001, 5002}},
        {"a timed effect replaces its own number", {"eff 3 2001 102 800", "eff 3 2001 102 800"}, {102}},
        {"duration 0 removes and shows nothing", {"eff 3 2001 102 800", "eff 3 2001 102 0"}, {}},
        {"untimed effects add up", {"eff 3 2001 102", "eff 3 2001 102"}, {102, 102}},
        {"a missing model shows nothing", {"eff 3 2001 4444"}, {}},
        {"bad fields are dropped", {"eff 3 2001 70000", "eff 3 2001 102 -2", "eff 3 999 102", "eff 3 2001"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the list, so no case inherits effects from the one before.
        Receive("mapclear");
        for (const std::string& packet : c.packets) Receive(packet);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(MobileWorldEffectsTest, EffectsFollowTheirActorUntilTheyEnd) {
    Receive("eff 3 2001 5001 -1");
    ASSERT_EQ(world->worldEffects.size(), 1u);
    const MobileSceneActor& monster = *world->FindActor(3, 2001);
    EXPECT_GT(world->worldEffects[0].Visual->entityHeight, 0.2f) << "the head's height above the feet";
    // One cell further than where it was placed; 40 frames of 0.05 s give it two seconds to
    // arrive.
    world->MoveActor(3, 2001, Spawn.x + 3, Spawn.y, 4);
    runner.Step(40, 0.05);
    ASSERT_EQ(world->worldEffects.size(), 1u) << "lasting until removed";
    EXPECT_NEAR(glm::distance(world->worldEffects[0].View->GetTransform().WorldPosition(),
                              monster.Transform.GetTransform().WorldPosition()), 0, 1e-4);

    // Switching effects off hides them on the next frame but keeps them in the list.
    world->VisualEffectsEnabled = false;
    runner.Step();
    EXPECT_FALSE(world->worldEffects[0].Visual->visible);

    world->DefeatActor(*world->FindActor(3, 2001), 3);
    EXPECT_TRUE(world->worldEffects.empty()) << "a defeat takes the lasting effects";
    Receive("eff 3 2001 5001 -1");
    EXPECT_TRUE(world->worldEffects.empty()) << "nothing lasting on a defeated monster";

    // Effects are still switched off here, yet the hidden effect runs out as usual: 300 ms are
    // over in the second 0.2 s frame.
    Receive("eff 3 2002 102 300");
    runner.Step(2, 0.2);  // the player ends it in the second frame, after the world's pass
    EXPECT_EQ(world->worldEffects.size(), 1u);
    runner.Step();
    EXPECT_TRUE(world->worldEffects.empty()) << "a timed effect leaves when its player ends it";
    Receive("eff 3 2002 102");
    Receive("out 3 2002");
    EXPECT_TRUE(world->worldEffects.empty());
}

// The fields are number, owner, x, y, mode and an optional duration. An owner has one ground
// effect at a time whatever its number, so 103 takes the place of owner 5's 18.
TEST_F(MobileWorldEffectsTest, GroundEffectsByOwner) {
    Receive("eff_g 18 4 40 50 0 5000");
    Receive("eff_g 18 5 41 50 0");
    Receive("eff_g 103 5 42 50 0");  // replaces owner 5's rune
    ASSERT_EQ(Shown(), (std::vector<std::int32_t>{18, 103}));
    EXPECT_NEAR(world->worldEffects[0].View->GetTransform().WorldPosition().y, world->Position(40, 50).y, 1e-4)
        << "number 18 with a duration sits on the ground";
    // Cell (41, 50) at 0.5 units a cell gives 41 * 0.5 + 0.25 = 20.75, with x negated, and 50 *
    // 0.5 + 0.25 = 25.25.
    Receive("eff_g 18 6 41 50 0");
    EXPECT_EQ(world->worldEffects[2].View->GetTransform().WorldPosition(), glm::vec3(-20.75f, 0, 25.25f))
        << "any other at height 0 on the cell's centre";
    Receive("eff_g 18 4 40 50 1");
    EXPECT_EQ(Shown(), (std::vector<std::int32_t>{103, 18})) << "field 5 = 1 only removes that owner's";
    // A negative owner, an unknown mode and a cell outside the map are each dropped, so the count
    // stays at 2.
    Receive("eff_g 18 -1 40 50 0");
    Receive("eff_g 18 7 40 50 2");
    Receive("eff_g 18 7 40 99999 0");
    EXPECT_EQ(world->worldEffects.size(), 2u);
    Receive("mapout");
    EXPECT_TRUE(world->worldEffects.empty());
}

TEST_F(MobileWorldEffectsTest, SkillEffectsAimAtTheirTarget) {
    // The effect number 101 is field 6 of ct but field 8 of su.
    Receive("ct 3 2001 3 2002 0 101 400");
    ASSERT_EQ(world->worldEffects.size(), 1u);
    const MobilePortalEffect& aimed = *world->worldEffects[0].Visual;
    ASSERT_TRUE(aimed.targetPosition);
    EXPECT_NEAR(glm::distance(*aimed.targetPosition, world->FindActor(3, 2002)->Transform.GetTransform().WorldPosition()),
                0, 1e-4);
    EXPECT_GT(aimed.arrival, 0);

    // The effect is still shown, only without a target, and it adds to the first one instead of
    // replacing it.
    Receive("ct 3 2001 3 777 0 101 400");
    ASSERT_EQ(world->worldEffects.size(), 2u);
    EXPECT_FALSE(world->worldEffects[1].Visual->targetPosition) << "a target not in the scene is not aimed at";

    // Field 14 is the hit mode; 4 marks a secondary hit, whose arrival time is 0.
    Receive("su 3 2001 3 2002 0 0 0 101 0 0 0 0 0 4 0");
    ASSERT_EQ(world->worldEffects.size(), 3u);
    EXPECT_TRUE(world->worldEffects[2].Visual->secondaryHit);
    EXPECT_EQ(world->worldEffects[2].Visual->arrival, 0) << "a secondary hit does not fly";
}

}  // namespace
}  // namespace quorvel
