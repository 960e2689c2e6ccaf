/*
 * Travels from the field to the village through a portal, once by walking onto it and once by
 * tapping it. SetUp puts the player on the field's spawn cell and waits until the map and its
 * portals are there. Each test then only has to bring about the travel request, and
 * ExpectArrivedInVillage checks the rest: the client's map and cell, the portals now known, the
 * server's record and the companion. Portal positions are read from the server's own table, so the
 * tests hold no coordinates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "combat/Companions.h"
#include "mapgen/MapGenerator.h"
#include "platform/scene/Camera.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "play/SceneTaps.h"
#include "testserver/GameCompanions.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Field = 1;
constexpr std::int32_t Village = 2;

// Portals of the stand-in, whose clock is the app's manual clock: stepping onto a portal or tapping one asks the
// server to travel ("preq"), and the server's answer shows the other map with the player where it arrives.
class PortalRoadTest : public LobbyLoopback {
protected:
    PortalRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }
    // The clock belongs to the app's runner. It is taken back here because this destructor runs
    // before the base class is torn down, and the world must not keep a pointer to a clock that is
    // gone.
    ~PortalRoadTest() override { lobby.World().SetClock(nullptr); }

    void SetUp() override {
        LobbyLoopback::SetUp();
        player = MakeCharacter();
        // Set before the player enters, so that server time and app time advance together from the
        // start.
        lobby.World().SetClock(&Headless().Runner().GetClock());
        const mapgen::GeneratedMap field = mapgen::GenerateMap(Field);
        lobby.World().Place(player, Field, field.spawnX, field.spawnY);
        Press("Enter world");
        Await([this] { return App().movement->canMove; }, "the world entry");
        // Being able to move does not yet mean that the portals have arrived, so they are awaited
        // separately.
        Await([this] { return App().world->portalViews.size() == 2; }, "the field's portal and stone with the map");
    }

    // Gives the first portal standing on that map. The map must have one, since the search result
    // is dereferenced directly.
    const testserver::GamePortals::Portal& PortalOf(std::int32_t map) const {
        const auto& portals = lobby.Portals().Portals();
        return *std::find_if(portals.begin(), portals.end(), [map](const auto& p) { return p.mapId == map; });
    }
    std::size_t PortalRequests() {
        const auto packets = ChannelPackets();
        return static_cast<std::size_t>(std::count(packets.begin(), packets.end(), "preq"));
    }
    // Arrived on the village: the map shown, the player standing on the arrival cell, the village's portal known.
    void ExpectArrivedInVillage() {
        // The field's portal holds the arrival cell, although that cell lies in the village.
        const auto& to = PortalOf(Field);
        TickUntil([&] { return App().journeys->worldMapId == Village && App().movement->canMove; }, 20,
                  "the arrival in the village");
        // Exactly one: neither the walk nor the arrival may ask to travel again.
        EXPECT_EQ(PortalRequests(), 1u);
        EXPECT_EQ(App().movement->playerCell, (Cell{to.arrivalX, to.arrivalY}));
        TickUntil(
            [&] {
                return App().world->PlayerAtCell({to.arrivalX, to.arrivalY});
            },
            20, "the player on the arrival cell");
        const auto& back = PortalOf(Village);
        EXPECT_EQ(App().world->NearestPortal(glm::vec2(back.x, back.y), 2), (Cell{back.x, back.y}));
        EXPECT_EQ(App().world->portalViews.size(), 1u) << "the field's portal and stone went with the field";
        const auto server = lobby.World().Find(1, player);
        ASSERT_TRUE(server);
        EXPECT_EQ(server->mapId, Village);
        // The pup came along: beside the player on the village, still the player's to drive.
        const std::int32_t pup = testserver::GameCompanions::CompanionId(player);
        TickUntil([&] { return App().world->FindActor(2, pup) != nullptr; }, 5, "the pup on the village");
        EXPECT_EQ(lobby.Companions().Of(player).mapId, Village);
        const auto& tracked = App().companions->controlledCompanions;
        EXPECT_TRUE(tracked.contains(pup) && tracked.at(pup).Granted) << "handed over again";
    }

    std::int32_t player = 0;
};

TEST_F(PortalRoadTest, WalkingOntoAPortalTravelsToTheOtherMap) {
    const auto& portal = PortalOf(Field);
    App().movement->WalkToMapCell(Field, {portal.x, portal.y}, 0);
    TickUntil([&] { return PortalRequests() > 0; }, 20, "the travel request on reaching the portal");
    ExpectArrivedInVillage();
}

TEST_F(PortalRoadTest, ATappedPortalIsWalkedToAndTravelled) {
    const auto& portal = PortalOf(Field);
    // Lets one tick pass before the camera is used to turn the portal's place into a screen point.
    Tick();
    MobileWorld& world = *App().world;
    // Aims above the ground by the pick height of portals. The projected point also has a depth,
    // which the conversion to vec2 drops.
    const glm::vec3 viewport = world.view->WorldToViewportPoint(world.Position(portal.x, portal.y) +
                                                                glm::vec3(0, MobileWorld::PortalPickLift, 0));
    App().sceneTaps->TapScene(glm::vec2(viewport));
    // Either state will do, as a short way may already be over and the arrival pending.
    EXPECT_TRUE(App().movement->walkRoute || App().movement->portalArrivalPending) << "the tap walks toward the portal";
    TickUntil([&] { return PortalRequests() > 0; }, 20, "the travel request after the tap");
    ExpectArrivedInVillage();
}

}  // namespace
}  // namespace quorvel
