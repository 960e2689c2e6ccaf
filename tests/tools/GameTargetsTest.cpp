/*
 * Checks that a target query is answered with level and vitals for actors the world knows, and
 * with nothing for unknown ids, malformed queries and other packets.
 */
#include "testserver/GameTargets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

using Lines = std::vector<std::string>;

TEST(GameTargets, AnswersTheQueryForKnownActorsOnly) {
    GameWorld world;
    LobbyCharacterRecord aria;
    aria.name = "Aria";
    world.Enter(aria, 1001);
    // From the starting 820 this hit leaves 250. The 300 experience added to the initial 120
    // passes the 300 needed for level 2, which refills hp to 1000; the last hit leaves 750,
    // reported as 75 percent.
    world.Status().Hurt(1001, 570);
    world.Status().Gain(1001, 300, 0);  // the next level fills the vitals ...
    world.Status().Hurt(1001, 250);     // ... and a hit takes a quarter again
    GameTargets targets;
    targets.SetVitals(3, 2003, {45, 70, {2, 3}});
    struct Case {
        const char* packet;
        Lines answer;
    };
    const Case cases[] = {
        {"ncif 3 2001", {"st 3 2001 2 100 100 0 0"}},
        {"ncif 3 2003", {"st 3 2003 5 45 70 0 0 2 3"}},
        {"ncif 2 101", {"st 2 101 30 100 100 0 0"}},
        {"ncif 3 404", {}},
        {"ncif 1 1001", {"st 1 1001 2 75 100 0 0"}},
        {"ncif 1 1002", {}},
        {"ncif 3", {}},
        {"ncif 3 x", {}},
        {"ncif 3 2001 1", {}},
        {"walk 1 2 3 4", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        EXPECT_EQ(targets.Answer(world, c.packet), c.answer);
    }
}

}  // namespace
}  // namespace quorvel::testserver
