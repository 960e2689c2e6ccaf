#include "testserver/GamePortals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    const Case cases[] = {{"on the portal", 0, 0, true}, {"on a diagonal neighbour", 1, -1, true},
                          {"two cells away", 2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.Leave(Player);
        world.Place(Player, portal.mapId, portal.x + c.dx, portal.y + c.dy);
        LobbyCharacterRecord character;
        character.name = "Aria";
        world.Enter(character, Player);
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
        EXPECT_EQ(Packets(answer.end() - static_cast<std::ptrdiff_t>(there.size()), answer.end()), there);
        EXPECT_EQ(world.Find(1, Player)->mapId, portal.destination);
    }
}

}  // namespace
}  // namespace quorvel::testserver
