#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <map>
#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "app/MobilePage.h"
#include "combat/Buffs.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Label.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "play/WorldFrame.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

// From the account into the world, against the stand-in servers: the map its world keeps the character on,
// with the map's actors, and world packets arriving through the real connection.
class WorldRoadTest : public LobbyLoopback, public testing::WithParamInterface<std::int32_t> {
protected:
    WorldRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }
};

TEST_P(WorldRoadTest, EnterWorldStandsThePlayerOnTheMapAmongItsActors) {
    const std::int32_t map = GetParam();
    const std::int32_t player = MakeCharacter();
    const mapgen::GeneratedMap generated = mapgen::GenerateMap(map);
    lobby.World().Place(player, map, generated.spawnX, generated.spawnY);
    const std::size_t actorCount = lobby.World().Actors(map).size() + 1;  // the player is not there yet

    Press("Enter world");
    MobileWorld& world = *App().world;
    // The client knows every actor but the player itself, and the player's companion besides.
    Await([&] { return world.actors.size() == actorCount; }, "the map's actors");

    EXPECT_TRUE(App().inWorld);
    EXPECT_FALSE(App().enteringWorld);
    EXPECT_EQ(App().playerId, player);
    EXPECT_EQ(App().journeys->worldMapId, map);
    EXPECT_TRUE(App().worldLoaded);
    EXPECT_TRUE(world.MapShown());
    EXPECT_TRUE(App().pages->Surface->HasClass("hud"));
    EXPECT_EQ(App().worldFrame->target->Text(), "");
    const auto actors = lobby.World().Actors(map);
    ASSERT_EQ(actors.size(), actorCount);
    for (const auto& actor : actors) {
        SCOPED_TRACE(Text::Format("{0} {1}", actor.type, actor.id));
        const MobileSceneActor* shown = world.FindActor(actor.type, actor.id);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->Cell, (Cell{actor.x, actor.y}));
        EXPECT_EQ(shown->Direction, actor.direction);
        EXPECT_NE(shown->Sprite(), nullptr) << "drawn from its sprite library";
        EXPECT_EQ(shown->FallbackBody(), nullptr);
        if (actor.type == 1) {
            EXPECT_EQ(shown, world.avatar.get());
        }
    }
    EXPECT_EQ(App().movement->playerCell, (Cell{generated.spawnX, generated.spawnY}));
    EXPECT_TRUE(App().movement->canMove) << "the entry's condition";

    // A packet of the buffs arrives through the real connection and reaches their handler.
    lobby.Push(player, {Text::Format("bf 1 {0} 0.7.600", player)});
    Tick(MobileApp::KeepaliveSeconds);  // the keep-alive is the packet it follows
    ASSERT_FALSE(App().buffs->timedBuffs.empty());
    EXPECT_EQ(App().buffs->timedBuffs.at(0).Card, 7);
    EXPECT_DOUBLE_EQ(App().buffs->timedBuffs.at(0).Duration, 60);

    // The pulse goes after 60 s with the whole seconds, and the stand-in records it.
    Tick(WorldFrame::PulseSeconds - MobileApp::KeepaliveSeconds + 0.5);
    EXPECT_TRUE(Received("pulse 60"));
    EXPECT_TRUE(App().game);
}

INSTANTIATE_TEST_SUITE_P(BothMaps, WorldRoadTest, testing::Values(1, 2));

// A stand-in that sends the world's changes on its own, as a game server does.
class IdleWorldRoadTest : public LobbyLoopback {
protected:
    IdleWorldRoadTest() {
        login.entries = {"0:0:0:1.1.Aster"};
        lobby.SetPushInterval(0.25);
    }
    ~IdleWorldRoadTest() override { lobby.World().SetClock(nullptr); }
};

TEST_F(IdleWorldRoadTest, APlayerStandingStillSeesTheMonstersMove) {
    EnterWorldOnAppClock();
    App().world->AutoRestEnabled = false;  // else the client sits down after a while, and says so
    const std::int32_t map = App().journeys->worldMapId;
    std::map<std::int32_t, Cell> started;
    for (const auto& actor : lobby.World().Actors(map)) {
        if (actor.type == 3) started[actor.id] = Cell{actor.x, actor.y};
    }
    ASSERT_FALSE(started.empty()) << "the entry map has monsters";
    const std::size_t sent = ChannelPackets().size();

    // Longer than any monster's pause between steps, shorter than the keep-alive: the client has no reason to
    // send anything, and what it shows can only come from the stand-in's own pushes.
    Headless().Advance(4.5);
    MobileWorld& world = *App().world;
    Await(
        [&] {
            bool moved = false;
            for (const auto& actor : lobby.World().Actors(map)) {
                if (actor.type != 3) continue;
                const MobileSceneActor* shown = world.FindActor(3, actor.id);
                if (shown == nullptr || shown->Cell != (Cell{actor.x, actor.y})) return false;
                moved = moved || shown->Cell != started.at(actor.id);
            }
            return moved;
        },
        "a monster's move to reach the idle client, shown where the stand-in moved it");
    EXPECT_EQ(ChannelPackets().size(), sent) << "the client sent nothing after its entry: " << ChannelPackets().back();
}

}  // namespace
}  // namespace quorvel
