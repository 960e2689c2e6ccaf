/*
 * Follows one dropped item until a player takes it, and checks that the miniland's furniture
 * blocks cells in the world. A pickup takes two packets: a get, answered with a delay, and then
 * the reply that the delay packet carries. The items object remembers who was given a delay, so
 * the order of calls in the first test matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "testserver/GameGroundItems.h"
#include "testserver/GameMiniland.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

using Texts = std::vector<std::string>;

TEST(GameGroundItemsTest, APickupFromBesideTheItemRunsThroughTheDelay) {
    GameGroundItems items;
    // Three of item 2001 on map 1 at cell 10, 10. The new item gets the id 5001, which the pickup
    // packets name.
    const auto item = items.Drop(1, 10, 10, 2001, 3);
    EXPECT_EQ(GameGroundItems::DropPacket(item), "drop 2001 5001 10 10 3 0 0 0");
    EXPECT_EQ(items.Enter(1), Texts{"in 9 2001 5001 10 10 3 0 0 -1"});
    EXPECT_TRUE(items.Enter(2).empty());

    std::optional<GameGroundItems::Item> taken;
    // Every row is turned down without a packet. The last one is the very reply that succeeds
    // further down, sent here before a get has started a delay.
    const struct {
        std::int32_t player;
        GameGroundItems::Position at;
        const char* packet;
    } refused[] = {
        {7, {1, 12, 10}, "get 1 7 5001"},          // two cells away
        {7, {2, 10, 10}, "get 1 7 5001"},          // another map
        {7, {1, 11, 11}, "get 1 8 5001"},          // asks for another player
        {7, {1, 11, 11}, "get 1 7 5002"},          // no such item
        {7, {1, 11, 11}, "#get^1^7^5001^1"},       // a reply before any delay
    };
    for (const auto& r : refused) {
        EXPECT_TRUE(items.Answer(r.player, r.at, r.packet, taken).empty()) << r.packet;
    }
    EXPECT_EQ(items.Answer(7, {1, 11, 11}, "get 1 7 5001", taken), Texts{"delay 1000 0 #get^1^7^5001^1"});
    // This attempt must not use up player 7's delay, since the next line still completes it.
    EXPECT_TRUE(items.Answer(8, {1, 11, 11}, "#get^1^8^5001^1", taken).empty()) << "another player's reply";
    EXPECT_EQ(items.Answer(7, {1, 11, 11}, "#get^1^7^5001^1", taken), Texts{"get 1 7 5001 0"});
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->vnum, 2001);
    EXPECT_TRUE(items.Items().empty());
    EXPECT_TRUE(items.Answer(7, {1, 11, 11}, "#get^1^7^5001^1", taken).empty()) << "taken once";
}

TEST(GameGroundItemsTest, TheMinilandsFurnitureBlocksTheServersWalks) {
    GameWorld world;
    for (const auto& piece : GameMiniland::Pieces()) {
        EXPECT_FALSE(world.Walkable(mapgen::MinilandMapId, piece.x, piece.y)) << piece.slot;
        // A piece reaches right and up from its position. The first one, at 9, 12 and two by two
        // cells, covers x 9 to 10 and y 11 to 12, so 11, 12 is open again.
        EXPECT_FALSE(world.Walkable(mapgen::MinilandMapId, piece.x + piece.width - 1, piece.y - piece.height + 1));
        EXPECT_TRUE(world.Walkable(mapgen::MinilandMapId, piece.x + piece.width, piece.y)) << piece.slot;
    }
    EXPECT_TRUE(world.Walkable(mapgen::MinilandMapId, GameMiniland::ArrivalX, GameMiniland::ArrivalY));
    const Texts packets = GameMiniland::FurniturePackets();
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(packets[0], "mlobjlst 1.1.9.12.2.2.100.0.0 2.1.12.22.3.1.100.0.0 3.1.18.12.2.3.100.0.0");
    EXPECT_EQ(packets[1], "mlmodel 1 0 1 9 12 2 2 1000000 0 1 0 0");
    EXPECT_NE(GameWorld::EntryMap(2), mapgen::MinilandMapId) << "nobody enters the world in a miniland";
}

}  // namespace
}  // namespace quorvel::testserver
