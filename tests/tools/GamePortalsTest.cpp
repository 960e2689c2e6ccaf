/*
 * Checks that portals take a player to the right cell, and that they stand where nobody uses or
 * blocks them by accident. GamePortals is built from a world, and its Answer then moves the player
 * within that world. The first test travels with preq, and the second compares the places of
 * portals, stones, arrivals and monsters and lets the monsters wander on a manual clock. Distances
 * are the larger of the two axis differences, so a diagonal neighbour is one cell away.
 */
#include "testserver/GamePortals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "mapgen/MapGenerator.h"
#include "platform/core/Clock.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;
constexpr std::int32_t Player = 1001;

TEST(GamePortalsTest, PreqBesideAPortalTravelsToItsArrivalCell) {
    GameWorld world;
    const GamePortals portals(world);
    ASSERT_EQ(portals.Portals().size(), 2u) << "one each way between the field and the village";
    const GamePortals::Portal& portal = portals.Portals().front();
    EXPECT_TRUE(world.Walkable(portal.mapId, portal.x, portal.y));
    EXPECT_TRUE(world.Walkable(portal.destination, portal.arrivalX, portal.arrivalY));
    EXPECT_EQ(portals.Announce(portal.mapId).front(),
              Text::Format("gp {0} {1} {2} {3} {4}", portal.x, portal.y, portal.destination, portal.type, portal.id));

    struct Case {
        const char* name;
        std::int32_t dx, dy;
        bool travels;
    };
    // A portal reaches one cell, diagonals included.
    const Case cases[] = {
        {"on the portal", 0, 0, true}, {"on a diagonal neighbour", 1, -1, true}, {"two cells away", 2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier case may have left the player on the other map. Leaving and placing before
        // Enter makes each case start from its own cell, and the first Leave runs with no player
        // there yet.
        world.Leave(Player);
        world.Place(Player, portal.mapId, portal.x + c.dx, portal.y + c.dy);
        LobbyCharacterRecord character;
        character.name = "Aria";
        world.Enter(character, Player);
        // Packets other than preq are not for the portals, even from a player standing on one.
        EXPECT_TRUE(portals.Answer(world, Player, "walk 1 2 0 10").empty());
        const Packets answer = portals.Answer(world, Player, "preq");
        if (!c.travels) {
            EXPECT_TRUE(answer.empty());
            continue;
        }
        ASSERT_GE(answer.size(), 3u);
        EXPECT_EQ(answer[0], "mapout");
        EXPECT_TRUE(answer[1].starts_with(
            Text::Format("at {0} {1} {2} {3} 2 ", Player, portal.destination, portal.arrivalX, portal.arrivalY)))
            << answer[1];
        const Packets there = portals.Announce(portal.destination);
        // The answer must end with the announcement of the destination's own portals, or the
        // client would not know the way back.
        EXPECT_EQ(Packets(answer.end() - static_cast<std::ptrdiff_t>(there.size()), answer.end()), there);
        EXPECT_EQ(world.Find(1, Player)->mapId, portal.destination);
    }
}

TEST(GamePortalsTest, PortalsStandAwayFromArrivalsAndMonstersNeverWanderOntoThem) {
    ManualClock clock{100};
    GameWorld world;
    world.SetClock(&clock);
    const GamePortals portals(world);
    struct Spot {
        std::int32_t mapId, x, y;
    };
    std::vector<Spot> arrivals, gates;
    // These two spawns must stay first and in map order, because the players are placed further
    // down by index: 1001 takes entry 0 and 1002 takes entry 1.
    for (const std::int32_t mapId : {1, 2}) {
        const mapgen::GeneratedMap map = mapgen::GenerateMap(mapId);
        arrivals.push_back({mapId, map.spawnX, map.spawnY});
    }
    for (const auto& p : portals.Portals()) {
        arrivals.push_back({p.destination, p.arrivalX, p.arrivalY});
        gates.push_back({p.mapId, p.x, p.y});
    }
    for (const auto& s : portals.Stones()) gates.push_back({s.mapId, s.x, s.y});
    // Nobody fighting a monster near its home stands by a portal: the home is the wander radius, a step and a
    // portal's reach away at least.
    for (const auto& p : portals.Portals()) {
        for (const WorldActor& monster : world.Actors(p.mapId)) {
            if (monster.type != 3) continue;
            // A fighter can stand one step beyond the radius, at radius + 1. A portal at radius +
            // 3 is then two cells away and out of reach, but at radius + 2 it would be next to the
            // fighter.
            EXPECT_GE(std::max(std::abs(monster.x - p.x), std::abs(monster.y - p.y)), GameWorld::WanderRadius + 3)
                << "monster " << monster.id;
        }
    }
    for (const Spot& gate : gates) {
        for (const Spot& arrival : arrivals) {
            if (arrival.mapId != gate.mapId) continue;
            // With three cells between them, a player who has just arrived can take one step
            // towards the gate and still be outside its reach.
            EXPECT_GE(std::max(std::abs(gate.x - arrival.x), std::abs(gate.y - arrival.y)), 3)
                << "gate " << gate.x << "," << gate.y << " on map " << gate.mapId;
        }
    }

    // A character on each map watches the monsters wander for an hour.
    LobbyCharacterRecord character;
    character.name = "Aria";
    for (const std::int32_t player : {1001, 1002}) {
        const Spot& spawn = arrivals[static_cast<std::size_t>(player - 1001)];
        world.Place(player, spawn.mapId, spawn.x, spawn.y);
        world.Enter(character, player);
    }
    int beside = 0;
    for (int step = 0; step < 3600; ++step) {
        clock.Advance(1);
        // Both players must be asked, as each stands on a different map. The moves returned are
        // dropped, because the check below reads the positions from the world.
        for (const std::int32_t player : {1001, 1002}) world.TakeMoves(player);
        for (const Spot& gate : gates) {
            for (const WorldActor& actor : world.Actors(gate.mapId)) {
                if (actor.type != 3) continue;
                const std::int32_t apart = std::max(std::abs(actor.x - gate.x), std::abs(actor.y - gate.y));
                ASSERT_NE(apart, 0) << "monster " << actor.id << " on the gate at " << gate.x << "," << gate.y;
                beside += apart == 1;
            }
        }
    }
    EXPECT_GT(beside, 0) << "some monster wanders next to a gate, so the rule is what keeps it off";
}

}  // namespace
}  // namespace quorvel::testserver
