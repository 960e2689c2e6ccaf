#include <gtest/gtest.h>

#include <string>

#include "LobbyLoopback.h"
#include "economy/Guri.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"
#include "platform/scene/Camera.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "play/SceneTaps.h"
#include "testserver/GameGuri.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Field = 1;

// The stand-in's guri actions on the app's manual clock: a blink aimed by a tap glides the character to the cell,
// and a teleport runs its timed action before the server takes the character there.
class GuriRoadTest : public LobbyLoopback {
protected:
    GuriRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }
    ~GuriRoadTest() override { lobby.World().SetClock(nullptr); }

    void SetUp() override {
        LobbyLoopback::SetUp();
        player = EnterWorldOnAppClock();
        start = App().movement->playerCell;
    }

    // What the stand-in queued goes out with its answer to the client's next packet.
    void Deliver() { App().SendGame("0"); }
    void TapCell(Cell cell) {
        Tick();
        MobileWorld& world = *App().world;
        const glm::vec3 viewport = world.view->WorldToViewportPoint(world.Position(cell.x, cell.y));
        App().sceneTaps->TapScene(glm::vec2(viewport));
        Tick();
    }
    Cell ServerCell() {
        const auto actor = lobby.World().Find(1, player);
        return actor ? Cell{actor->x, actor->y} : Cell{-1, -1};
    }
    // The first open cell of the field at that offset from the start, or beside it.
    Cell OpenNear(std::int32_t dx, std::int32_t dy) {
        const auto [x, y] = lobby.World().NearestOpen(Field, start.x + dx, start.y + dy,
                                                      [this, dx, dy](std::int32_t cx, std::int32_t cy) {
                                                          return cx - start.x == dx && std::abs(cy - start.y - dy) <= 1;
                                                      });
        return {x, y};
    }

    std::int32_t player = 0;
    Cell start;
};

TEST_F(GuriRoadTest, ABlinkAimedByATapGlidesTheCharacterToTheCell) {
    Guri& guri = *App().guri;
    ASSERT_EQ(lobby.Command("blink"), "guri: blink for 1 character(s)");
    Deliver();
    TickUntil([&] { return guri.guriRadius == testserver::GameGuri::BlinkRadius; }, 2, "the destination choice");
    EXPECT_EQ(guri.guriTeleportOrigin, start);
    EXPECT_EQ(guri.guriPromptText->Text(), "Tap a destination");

    // Out of the disc (5² + 3² > 5²): the tap is swallowed and the choice stays open.
    const Cell far = OpenNear(5, 3);
    ASSERT_FALSE(testserver::GameGuri::InBlinkReach(far.x - start.x, far.y - start.y, 5));
    TapCell(far);
    EXPECT_FALSE(Received(Text::Format("guri 1 {0} {1} {2}", Field, far.x, far.y)));
    EXPECT_EQ(guri.guriRadius, testserver::GameGuri::BlinkRadius);

    const Cell near = OpenNear(3, 0);
    ASSERT_TRUE(testserver::GameGuri::InBlinkReach(near.x - start.x, near.y - start.y, 5));
    TapCell(near);
    ASSERT_TRUE(Received(Text::Format("guri 1 {0} {1} {2}", Field, near.x, near.y)));
    // The server's glide ends the wait, and the character glides for 0.8 s without walking.
    TickUntil([&] { return guri.guriTeleportExpires == 0; }, 2, "the glide");
    EXPECT_EQ(guri.guriRadius, 0);
    EXPECT_EQ(ServerCell(), near);
    EXPECT_EQ(App().movement->predictedCell, near);
    EXPECT_TRUE(App().world->GuriPlayerMovementBlocked()) << "the glide plays";
    TickUntil([&] { return App().world->PlayerAtCell(near); }, 2, "the landing");
    EXPECT_FALSE(App().world->GuriPlayerMovementBlocked());
}

TEST_F(GuriRoadTest, ATeleportRunsItsTimedActionBeforeTheServerTakesTheCharacter) {
    Guri& guri = *App().guri;
    const Cell target = OpenNear(8, 4);
    ASSERT_EQ(lobby.Command(Text::Format("teleport {0} {1}", target.x, target.y)), "guri: teleport for 1 character(s)");
    Deliver();
    TickUntil([&] { return guri.guriDelay.has_value(); }, 2, "the timed action");
    EXPECT_TRUE(Received("guri 2"));
    EXPECT_EQ(guri.guriPromptText->Text(), "Teleporting...");
    const std::string reply = Text::Format("guri 710 {0} {1} {2}", target.x, target.y, testserver::GameGuri::Waypoint);

    Tick(4.5);
    EXPECT_FALSE(Received(reply)) << "sent only when the 5 s are over";
    EXPECT_EQ(ServerCell(), start);
    TickUntil([&] { return Received(reply); }, 1, "the teleport's reply");
    TickUntil([&] { return App().movement->predictedCell == target; }, 2, "the teleport");
    EXPECT_EQ(ServerCell(), target);
    EXPECT_FALSE(guri.guriDelay.has_value());
}

}  // namespace
}  // namespace quorvel
