/*
 * Checks how GameWorld judges a player's walk requests and what it tells others on the same map.
 * The fixture places one character at the start of an open run that ends at a wall, and a manual
 * clock supplies the time, so speed limits can be tested without waiting. Walk returns a tp
 * correction or nothing, while movements, arrivals and departures of others are collected through
 * TakeMoves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;
constexpr std::int32_t Player = 1001;
constexpr std::int32_t Other = 1002;
constexpr std::int32_t Map = 1;

struct Spot {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// The first open cell of the map whose next `run` cells to the right are open and the cell after them is not.
std::optional<Spot> RunEndingAtAWall(const GameWorld& world, std::int32_t run) {
    for (std::int32_t y = 0; y < 200; ++y) {
        for (std::int32_t x = 0; x < 200; ++x) {
            bool open = true;
            // k starts at 0 and includes run, so the cell itself is tested too: a run of 6 means
            // seven open cells, x to x + 6, with the wall at x + 7.
            for (std::int32_t k = 0; k <= run && open; ++k) open = world.Walkable(Map, x + k, y);
            if (open && !world.Walkable(Map, x + run + 1, y)) return Spot{x, y};
        }
    }
    return std::nullopt;
}

class GameWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetClock(&clock);
        // The length of 6 fits the walks below: WalkRight(6) is the last open cell and
        // WalkRight(7) the wall.
        start = RunEndingAtAWall(world, 6);
        ASSERT_TRUE(start);
        // Placed before entering, so that the character comes into the world on the start cell,
        // from which Column and Correction count.
        world.Place(Player, Map, start->x, start->y);
        LobbyCharacterRecord character;
        character.name = "Aria";
        world.Enter(character, Player);
    }

    std::string WalkRight(std::int32_t cells, std::int32_t dy = 0) {
        return Text::Format("walk {0} {1} 0 10", start->x + cells, start->y + dy);
    }
    std::string Correction(std::int32_t cells) const {
        return Text::Format("tp 1 {0} {1} {2}", Player, start->x + cells, start->y);
    }
    // Find's result is used unchecked, so the player must be in the world when this is called.
    std::int32_t Column() const { return world.Find(1, Player)->x - start->x; }

    // Declared before the world, which is given its address, so the clock is destroyed after it.
    ManualClock clock{100};
    GameWorld world;
    std::optional<Spot> start;
};

TEST_F(GameWalkTest, AWalkIsCorrectedWhenItLeavesTheGridRunOrSpeed) {
    struct Case {
        const char* name;
        double after;  // seconds since the previous walk
        std::string walk;
        bool accepted;
        std::int32_t column;  // where the server has the character afterwards
    };
    // A straight cell takes 0.25 s at speed 10; one walk covers at most 3.33 cells.
    const Case cases[] = {
        {"one cell, standing before", 5, WalkRight(1), true, 1},
        {"three cells in their time", 0.75, WalkRight(4), true, 4},
        {"two cells far too soon", 0.01, WalkRight(6), false, 4},
        {"a knight's move", 1, WalkRight(5, 2), false, 4},
        {"four cells at once", 1, WalkRight(0), false, 4},
        {"into the wall", 1, WalkRight(7), false, 4},
        {"two cells a little early", 0.4, WalkRight(6), true, 6},
        {"malformed", 1, "walk 7 x 0 10", true, 6},
        {"where it stands", 1, WalkRight(6), true, 6},
    };
    // The rows are one continuous walk, and targets count from the start cell, not from the last
    // position. WalkRight(6) from column 4 is therefore two cells, needing 0.5 s: refused after
    // 0.01 s, accepted after 0.4 s. A refused walk leaves the column as it was.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.Advance(c.after);
        const Packets answer = world.Walk(Player, c.walk);
        // Accepted here means no correction is sent; the malformed line counts as such because it
        // is ignored and the character stays put.
        EXPECT_EQ(answer, c.accepted ? Packets{} : Packets{Correction(c.column)});
        EXPECT_EQ(Column(), c.column);
    }
    EXPECT_EQ(world.Walk(Player, "pulse 5"), Packets{});
    EXPECT_EQ(world.Walk(Other, WalkRight(1)), Packets{}) << "nobody in the world";
}

TEST_F(GameWalkTest, RunsFasterThanTheSpeedAreCaughtWithinATolerance) {
    clock.Advance(10);
    ASSERT_EQ(world.Walk(Player, WalkRight(3)), Packets{});
    // The next three cells need 0.75 s; 0.25 s of bunching is forgiven, not more.
    clock.Advance(0.49);
    EXPECT_EQ(world.Walk(Player, WalkRight(6)), Packets{Correction(3)});
    // With the forgiven 0.25 s this makes 0.76 s, enough for the 0.75 s needed; the 0.49 s before
    // came to 0.74 s and fell just short.
    clock.Advance(0.51);
    EXPECT_EQ(world.Walk(Player, WalkRight(6)), Packets{}) << "after a correction the run starts afresh";
}

TEST_F(GameWalkTest, MonstersWanderNearTheirHomesAndOthersWalksAreTold) {
    LobbyCharacterRecord other;
    other.name = "Bram";
    world.Place(Other, Map, start->x, start->y);
    world.Enter(other, Other);
    world.TakeMoves(Player);

    // A copy taken before the clock moves on, against which the distances are measured after the
    // rounds.
    std::vector<WorldActor> homes = world.Actors(Map);
    std::size_t moved = 0;
    for (int round = 0; round < 20; ++round) {
        clock.Advance(4);
        for (const std::string& move : world.TakeMoves(Other)) {
            const auto fields = Text::SplitFields(move);
            ASSERT_EQ(fields.size(), 6u) << move;
            EXPECT_EQ(fields[0], "mv");
            EXPECT_EQ(fields[1], "3") << "only monsters wander";
            EXPECT_EQ(fields[5], std::to_string(GameWorld::MonsterSpeed));
            ++moved;
        }
    }
    EXPECT_GT(moved, 10u);
    for (const WorldActor& actor : world.Actors(Map)) {
        for (const WorldActor& home : homes) {
            if (home.type != actor.type || home.id != actor.id) continue;
            EXPECT_LE(std::abs(actor.x - home.x), GameWorld::WanderRadius) << actor.id;
            EXPECT_LE(std::abs(actor.y - home.y), GameWorld::WanderRadius) << actor.id;
            EXPECT_TRUE(world.Walkable(Map, actor.x, actor.y));
            if (actor.type != 3) {
                EXPECT_EQ(actor.x, home.x) << "only monsters wander";
            }
        }
    }

    clock.Advance(1);
    ASSERT_EQ(world.Walk(Player, WalkRight(2)), Packets{});
    Packets told;
    for (const std::string& move : world.TakeMoves(Other)) {
        // Monster moves arrive in the same list, so just those of type 1, the characters, are
        // kept.
        if (move.starts_with("mv 1 ")) told.push_back(move);
    }
    EXPECT_EQ(told, Packets{Text::Format("mv 1 {0} {1} {2} 10", Player, start->x + 2, start->y)});
}

// A character coming onto the map is shown to those there, and taken away again when it leaves the map through a
// portal or its connection ends.
TEST_F(GameWalkTest, OthersComingAndGoingAreShownAndTakenAway) {
    LobbyCharacterRecord other;
    other.name = "Bram";
    world.Place(Other, Map, start->x, start->y);
    world.Enter(other, Other);
    // Built while the other character stands on the start cell. The same text is expected again
    // after ChangeMap because that call returns it to this very cell.
    const std::string spawn = GameWorld::SpawnPacket(*world.Find(1, Other), &other);
    const auto told = [&] {
        Packets lines;
        // TakeMoves empties the player's queue, so each call of told sees just what happened since
        // the last one. Monsters wandering meanwhile are filtered out.
        for (const std::string& line : world.TakeMoves(Player)) {
            if (line.starts_with("in 1 ") || line.starts_with("out ")) lines.push_back(line);
        }
        return lines;
    };
    EXPECT_EQ(told(), Packets{spawn});
    EXPECT_EQ(told(), Packets{}) << "told once";

    const std::int32_t elsewhere = world.MapIds().back();
    ASSERT_NE(elsewhere, Map);
    ASSERT_FALSE(world.Teleport(Other, elsewhere).empty());
    EXPECT_EQ(told(), Packets{Text::Format("out 1 {0}", Other)});
    ASSERT_FALSE(world.ChangeMap(Other, Map, start->x, start->y).empty());
    EXPECT_EQ(told(), Packets{spawn}) << "back again";
    world.Leave(Other);
    EXPECT_EQ(told(), Packets{Text::Format("out 1 {0}", Other)});
    EXPECT_EQ(told(), Packets{});
}

}  // namespace
}  // namespace quorvel::testserver
