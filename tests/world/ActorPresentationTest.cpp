/*
 * Drives a MobileWorld without a display and checks how server packets and direct calls change
 * what its actors show, such as place, direction, party, cloak and defeat. The fixture puts a
 * monster and another player on a map, Packet feeds a line to the world, and runner.Step lets time
 * pass for moves and deaths that finish later. Reading a move from its text is tested apart,
 * without a world.
 */
#include <gtest/gtest.h>

#include "content/MobileContentAssets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "world/MobileActorMove.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

class ActorPresentationTest : public ::testing::Test {
protected:
    ActorPresentationTest() {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        world = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
        // The 7 is the local player's id, which the cloak and companion checks below count on.
        EXPECT_TRUE(world->ShowMap(2, 7, {}, {24, 30}, 2));
        world->PlaceActor(3, 77, 20, 20, 1, 2, std::nullopt, false);
        world->PlacePlayerActor(5, 22, 22, 2, {}, false);
    }
    // Detaches while the engine still exists: the destructor body runs before the members go, and
    // the attached pointer leads to the engine's assets.
    ~ActorPresentationTest() override { MobileContentAssets::Attach({}); }

    void Packet(std::string_view line) { world->HandleActorPresentationPacket(GamePacket(line)); }
    // Looks the monster up on each call and dereferences without a check, so it may be used only
    // while the actor is registered.
    MobileSceneActor& Monster() { return *world->FindActor(3, 77); }

    // Declared ahead of engine, which is a reference obtained from it.
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
};

// Type, id and both coordinates are required, and a coordinate too large for 32 bits fails the
// read. The speed is optional: missing or unreadable it becomes 0, and a teleport reports 0 even
// when one is given.
TEST(MobileActorMoveTest, ReadsMovesAndTeleports) {
    const struct {
        const char* payload;
        bool teleport;
        bool read;
        MobileActorMove move;
    } cases[] = {
        {"3 77 10 12", false, true, {3, 77, 0, {10, 12}, false}},
        {"3 77 10 12 9", false, true, {3, 77, 9, {10, 12}, false}},
        {"3 77 10 12 fast", false, true, {3, 77, 0, {10, 12}, false}},
        {"3 77 10 12 9 extra", false, true, {3, 77, 9, {10, 12}, false}},
        {"1 5 -4 7 9", true, true, {1, 5, 0, {-4, 7}, true}},
        {"3 77 x 12 9", false, false, {}},
        {"3 77 10", false, false, {}},
        {"", false, false, {}},
        {"3 77 10 99999999999", false, false, {}},
    };
    for (const auto& c : cases) {
        MobileActorMove move;
        ASSERT_EQ(MobileActorMove::TryRead(c.payload, c.teleport, move), c.read) << c.payload;
        if (!c.read) continue;
        EXPECT_EQ(move.Type, c.move.Type);
        EXPECT_EQ(move.Id, c.move.Id);
        EXPECT_EQ(move.Speed, c.move.Speed) << c.payload;
        EXPECT_EQ(move.Cell, c.move.Cell);
        EXPECT_EQ(move.Teleport, c.move.Teleport);
    }
}

TEST_F(ActorPresentationTest, TimedMovesTakeTheirDistanceOverTheSpeed) {
    world->PlaceActor(3, 77, 0, 0, 1, 2, std::nullopt, false);
    world->MoveActor(3, 77, 3, 4, 10);  // five cells at speed 10: 1.25 s
    // The way from (0, 0) to (3, 4) is 5 cells at 0.25 s each. Looking at 1.2 s and again at 1.3 s
    // brackets the arrival at 1.25 s.
    runner.Step(1, 1.2);
    EXPECT_FALSE(Monster().Stationary());
    EXPECT_EQ(Monster().Direction, 6) << "turned toward the step";
    runner.Step(1, 0.1);
    EXPECT_TRUE(Monster().Stationary());
    EXPECT_EQ(Monster().Transform.GetTransform().LocalPosition(), world->Position(3, 4));
    world->MoveActor(3, 77, 5, 5, 0);
    EXPECT_EQ(Monster().Transform.GetTransform().LocalPosition(), world->Position(5, 5)) << "no speed: a jump";
    world->MoveActor(3, 78, 5, 5, 10);  // nobody
}

TEST_F(ActorPresentationTest, PacketsChangeWhatTheirActorShows) {
    Packet("dir 3 77 5 1");
    EXPECT_EQ(Monster().Direction, 2) << "five fields are ignored";
    Packet("dir 3 77 8");
    EXPECT_EQ(Monster().Direction, 2) << "no direction 8";
    Packet("dir 3 77 5");
    EXPECT_EQ(Monster().Direction, 5);

    // Entries are kind.id after the party number. Those of kind 1 are stored and 3.9 is skipped; a
    // party of -1 removes the listed player and leaves the other.
    Packet("pidx 4 1.5 1.7 3.9");
    EXPECT_EQ(world->actorParties, (std::map<std::int32_t, std::int32_t>{{5, 4}, {7, 4}}));
    Packet("pidx -1 1.5 3.9");
    EXPECT_EQ(world->actorParties, (std::map<std::int32_t, std::int32_t>{{7, 4}}));

    // 4294967295 is 2^32 - 1 and comes out as the signed id -1. Id 0 is ignored, so the count
    // below stays at 1.
    Packet("pflag 1 4294967295 1");
    EXPECT_TRUE(world->PlayerHasShop(-1));
    Packet("pflag 1 0 1");
    EXPECT_EQ(world->personalShopOwners.size(), 1u);
    Packet("pflag 1 4294967295 0");
    EXPECT_FALSE(world->PlayerHasShop(-1));

    Packet("dance 2");
    EXPECT_EQ(world->worldDanceAt, engine.GetTime().UnscaledTime());
    Packet("dance 1");
    EXPECT_GE(world->worldDanceAt, 0) << "a dance of kind 1 is not ours";
    Packet("dance");
    EXPECT_EQ(world->worldDanceAt, -1);

    Packet("cl 5 1");
    EXPECT_TRUE(world->FullyCloakedPlayer(5));
    Packet("cl 5 0");
    EXPECT_FALSE(world->FullyCloakedPlayer(5));
    Packet("cl 5 1 0 126");
    EXPECT_FALSE(world->FullyCloakedPlayer(5)) << "a spectator's cloak needs 127";
    Packet("cl 7 1 0 127");
    EXPECT_EQ(world->avatar->CloakAlpha, 127) << "the local player's cloak is translucent";

    Packet("ctl 2 77 1");  // not a type-2 actor
    world->PlaceActor(2, 40, 25, 25, 1, 2, std::nullopt, false);
    Packet("ctl 2 40 1");
    // A final 1 makes the local player the owner, and a 0 clears the owner again.
    EXPECT_EQ(world->FindActor(2, 40)->CompanionOwner, 7);
    Packet("ctl 2 40 0");
    EXPECT_FALSE(world->FindActor(2, 40)->CompanionOwner);
}

TEST_F(ActorPresentationTest, AKilledMonsterLeavesOnceItsDeathIsShown) {
    Packet("su 1 7 3 77 0 0 0 0 0 0 1 0 5 0 0");  // fifteen fields: too short
    EXPECT_FALSE(Monster().Defeated);
    Packet("su 1 7 3 77 0 0 0 0 0 0 0 0 5 0 0 0");
    ASSERT_NE(world->FindActor(3, 77), nullptr) << "still registered until the late pass";
    EXPECT_TRUE(Monster().Defeated);
    EXPECT_TRUE(Monster().RemoveAfterDeath);
    runner.Step();
    ASSERT_NE(world->FindActor(3, 77), nullptr) << "while its death animation plays";
    runner.Step(60);
    EXPECT_EQ(world->FindActor(3, 77), nullptr);
    world->RemoveActor(3, 77);  // a later "out" finds nothing

    Packet("die 1 5");
    ASSERT_NE(world->PlayerActor(5), nullptr);
    EXPECT_TRUE(world->PlayerActor(5)->Defeated);
    runner.Step();
    EXPECT_NE(world->PlayerActor(5), nullptr) << "players stay defeated until they leave or revive";
    Packet("revive 1 5");
    EXPECT_FALSE(world->PlayerActor(5)->Defeated);
}

}  // namespace
}  // namespace quorvel
