#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "combat/MobileInspectionData.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"
#include "testserver/GameCompanions.h"
#include "testserver/GameWorld.h"
#include "testserver/LobbyCharacterRecord.h"

namespace quorvel::testserver {
namespace {

constexpr std::int32_t Player = 1001;

// A character in the world on the entry map, with the companions of none yet.
class GameCompanionsTest : public testing::Test {
protected:
    GameCompanionsTest() {
        const std::int32_t map = GameWorld::EntryMap(0);
        const auto [x, y] = world.NearestOpen(map, 20, 20);
        world.Place(Player, map, x, y);
        LobbyCharacterRecord character;
        character.name = "Aria";
        world.Enter(character, Player);
    }

    GameWorld world;
    GameCompanions companions;
};

// A pup's details tell the numbers of the sheet its owner is sent, in the layout the client reads.
TEST_F(GameCompanionsTest, APupsDetailsTellItsSheet) {
    const std::vector<std::string> entry = companions.Enter(world, Player);
    ASSERT_EQ(entry.size(), 5u);
    const GamePacket sheet(entry[4]);
    ASSERT_TRUE(sheet.Is("sc_p"));
    const std::int32_t id = GameCompanions::CompanionId(Player);
    const std::vector<std::string> answer =
        companions.Answer(world, Player, Text::Format("req_info 6 {0} {1}", GameCompanions::Pup, id));
    ASSERT_EQ(answer.size(), 1u);
    std::string lines;
    EXPECT_TRUE(MobileInspectionData::TryRead(GamePacket(answer[0]), GameCompanions::Pup, true, -1, -1, lines))
        << answer[0];
    const GamePacket details(answer[0]);
    // (field of "sc_p", field of "e_info 10"): level, damage range, hit and the critical two, the defense upgrade,
    // defenses and dodges, the resistances, the maximum hit points and mana.
    const std::pair<std::size_t, std::size_t> same[] = {{4, 3},   {9, 8},   {10, 9},  {11, 10}, {12, 11}, {13, 12},
                                                        {14, 13}, {15, 14}, {16, 15}, {17, 16}, {18, 17}, {19, 18},
                                                        {21, 19}, {22, 20}, {23, 21}, {24, 22}, {26, 23}, {28, 24}};
    for (const auto& [inSheet, inDetails] : same) {
        EXPECT_EQ(sheet.Int(inSheet), details.Int(inDetails)) << inSheet << " / " << inDetails;
    }
    EXPECT_TRUE(
        companions.Answer(world, Player, Text::Format("req_info 6 {0} {1}", GameCompanions::Pup, id + 1)).empty())
        << "no such pup";
}

// The pup follows its owner onto the next map, beside it there, and is shown again only on a change of map.
TEST_F(GameCompanionsTest, APupFollowsItsOwnerOntoAnotherMap) {
    companions.Enter(world, Player);
    EXPECT_TRUE(companions.Follow(world, Player).empty()) << "still on the entry map";

    ASSERT_FALSE(world.Teleport(Player, mapgen::TimespaceMapId).empty());
    const auto owner = world.Find(1, Player);
    const std::vector<std::string> shown = companions.Follow(world, Player);
    ASSERT_EQ(shown.size(), 3u);
    const GamePacket in(shown[0]);
    ASSERT_TRUE(in.Is("in")) << shown[0];
    const GameCompanions::Companion pup = companions.Of(Player);
    EXPECT_EQ(pup.mapId, mapgen::TimespaceMapId);
    EXPECT_EQ(in.Int(3), GameCompanions::CompanionId(Player));
    EXPECT_EQ(in.Int(4), pup.x);
    EXPECT_EQ(in.Int(5), pup.y);
    EXPECT_LE(std::abs(pup.x - owner->x) + std::abs(pup.y - owner->y), 3) << "beside its owner";
    EXPECT_TRUE(GamePacket(shown[1]).Is("ctl"));
    EXPECT_TRUE(companions.Follow(world, Player).empty()) << "shown once per map";
    EXPECT_TRUE(GameCompanions().Follow(world, Player).empty()) << "a character without a pup";
}

}  // namespace
}  // namespace quorvel::testserver
