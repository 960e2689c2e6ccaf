#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "combat/MobileInspectionData.h"
#include "platform/core/Text.h"
#include "testserver/GameCompanions.h"
#include "testserver/GameWorld.h"
#include "testserver/LobbyCharacterRecord.h"

namespace quorvel::testserver {
namespace {

constexpr std::int32_t Player = 1001;

// A pup's details tell the numbers of the sheet its owner is sent, in the layout the client reads.
TEST(GameCompanionsTest, APupsDetailsTellItsSheet) {
    GameWorld world;
    const std::int32_t map = GameWorld::EntryMap(0);
    const auto [x, y] = world.NearestOpen(map, 20, 20);
    world.Place(Player, map, x, y);
    LobbyCharacterRecord character;
    character.name = "Aria";
    world.Enter(character, Player);
    GameCompanions companions;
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

}  // namespace
}  // namespace quorvel::testserver
