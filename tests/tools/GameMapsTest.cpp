/*
 * Drives GameMaps with world-map and party-ping packets and compares the lines it answers, then
 * checks its road table against the world's open cells. The player's id and name come with each
 * call, so 1001 is never entered into the world here. Ping ids are kept in the GameMaps object, so
 * the order of calls shows in the answers.
 */
#include "testserver/GameMaps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;

TEST(GameMaps, OpeningTheWorldMapStreamsTheLayoutRoadsAndOthers) {
    GameWorld world;
    LobbyCharacterRecord other;
    other.name = "Bea";
    // Only this second character gives the answer its wmap_mem line, which is matched up to the
    // id.
    world.Enter(other, 1002);
    GameMaps maps;
    const auto warden = world.Find(2, GameMaps::WardenNpc);
    ASSERT_TRUE(warden);
    EXPECT_THAT(maps.Answer(world, 1001, "Aria", "wmap_open"),
                ElementsAre("wmap_lay 0 1.0.0.1 2.104.40.1",
                            Text::Format("wmap_warp 1.{0}.{1}.101.1.2.24.42.500", warden->x, warden->y), "wmap_end",
                            "wmap_por 1.92.69.2.24.42 2.24.42.1.92.69", "wmap_disc 1 2", "wmap_disc_end", "wmap_unlock 1",
                            StartsWith("wmap_mem 2.1002.")));
    EXPECT_TRUE(maps.Answer(world, 1001, "Aria", "wmap_close").empty());
}

TEST(GameMaps, RoadsLeaveAndArriveOnOpenCells) {
    GameWorld world;
    for (const GameMaps::Road& road : GameMaps::Roads) {
        EXPECT_TRUE(world.Walkable(road.sourceMap, road.sourceX, road.sourceY)) << road.sourceMap;
        EXPECT_TRUE(world.Walkable(road.destinationMap, road.destinationX, road.destinationY)) << road.destinationMap;
    }
}

TEST(GameMaps, APingIsRelayedToTheSenderAndAnsweredByThePartyMember) {
    GameWorld world;
    GameMaps maps;
    // Spaces in a name travel as ^, and the party member answers two cells to the right: 40
    // becomes 42.
    EXPECT_THAT(maps.Answer(world, 1001, "Aria Vale", "party_ping 1 40 41 2"),
                ElementsAre("party_ping 1 2 1 40 41 1 Aria^Vale", "party_ping 2 0 1 42 41 1 Brin^Oakheart"));
    // Ids run on from the first ping's 1 and 2, so these must be 3 and 4.
    EXPECT_THAT(maps.Answer(world, 1001, "Aria", "party_ping 1 40 41 3"), ElementsAre(StartsWith("party_ping 3 3 "), StartsWith("party_ping 4 0 ")));
    for (const char* bad : {"party_ping 1 40 41 4", "party_ping 1 40 41", "party_ping 1 x 41 0"}) {
        EXPECT_TRUE(maps.Answer(world, 1001, "Aria", bad).empty()) << bad;
    }
}

}  // namespace
}  // namespace quorvel::testserver
