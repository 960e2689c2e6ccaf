#include "play/SceneTaps.h"

#include <gtest/gtest.h>

#include <string>

#include "app/MobileApp.h"
#include "economy/Guri.h"
#include "platform/core/Text.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "play/Movement.h"
#include "play/TargetHud.h"
#include "support/ActorViewport.h"
#include "support/HeadlessApp.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;

class SceneTapsTest : public ::testing::Test {
protected:
    SceneTapsTest() : connection(headless.EnterWorld(Player)) {
        // A monster, an NPC and another player near the entry, as the server announces them.
        Receive(Text::Format("in 3 1 2001 {0} {1} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", Entry.x + 3, Entry.y));
        Receive(
            Text::Format("in 2 301 101 {0} {1} 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0", Entry.x - 3, Entry.y));
        Receive(
            Text::Format("in 1 Nyx - 5 {0} {1} 2 0 1 0 0 3 -1 100 100 0 0 0 0 0 0 0 0 0 0 0", Entry.x, Entry.y - 3));
    }

    MobileApp& App() { return headless.App(); }
    SceneTaps& Taps() { return *App().sceneTaps; }
    ActorKey Selected() { return App().targetHud->selectedTarget; }

    void Receive(const std::string& packet) {
        connection.Receive(packet);
        headless.Step();
    }
    // A tap on an actor, `after` seconds after the previous frame.
    void TapActor(std::int32_t type, std::int32_t id, double after) {
        headless.Advance(after);
        Taps().TapScene(ActorViewport(*App().world, type, id));
    }
    void TapGround(double after) {
        headless.Advance(after);
        Taps().TapScene({0.02f, 0.5f});
    }
    bool LastTapForgotten() { return Taps().lastSceneTap == SceneTaps::SceneTap{}; }

    HeadlessApp headless;
    RecordingConnection& connection;
};

TEST_F(SceneTapsTest, ASecondTapWithinFourTenthsOfASecondIsADoubleTap) {
    struct Case {
        double gap;
        bool doubleTap;
    };
    for (const Case c : {Case{0.4, true}, Case{0.41, false}, Case{0.1, true}}) {
        SCOPED_TRACE(c.gap);
        TapGround(1);
        TapActor(3, 2001, 1);
        EXPECT_EQ(Selected(), (ActorKey{3, 2001}));
        EXPECT_EQ(Taps().lastSceneTap.actor, (ActorKey{3, 2001}));
        EXPECT_DOUBLE_EQ(Taps().lastSceneTap.time, headless.Now());
        TapActor(3, 2001, c.gap);
        EXPECT_EQ(Selected(), (ActorKey{3, 2001}));
        EXPECT_EQ(LastTapForgotten(), c.doubleTap);
    }
    // A third tap after a double tap counts as a first one again.
    TapActor(3, 2001, 0.1);
    EXPECT_FALSE(LastTapForgotten());
}

TEST_F(SceneTapsTest, AGroundTapOrASignBreaksTheDoubleTap) {
    TapActor(2, 101, 1);
    TapGround(0.1);
    EXPECT_TRUE(LastTapForgotten()) << "no actor under the tap";
    EXPECT_EQ(Selected(), ActorKey{}) << "the ground clears the selection";
    TapActor(2, 101, 0.1);
    EXPECT_FALSE(LastTapForgotten()) << "a first tap again";

    App().world->personalShopOwners.insert(5);
    headless.Advance(1);
    Taps().TapSceneActor(1, 5, true);
    TapActor(1, 5, 0.1);
    EXPECT_FALSE(LastTapForgotten()) << "the sign flag differs";
    EXPECT_TRUE(Taps().lastSceneTap.banner == false);
}

TEST_F(SceneTapsTest, ADoubleTapOnAPlayerWithoutAShopOnlySelects) {
    TapActor(1, 5, 1);
    TapActor(1, 5, 0.2);
    EXPECT_TRUE(LastTapForgotten());
    EXPECT_EQ(Selected(), (ActorKey{1, 5}));
}

TEST_F(SceneTapsTest, TapsThatOthersTakeSelectNothing) {
    App().guri->guriTeleportExpires = headless.Now() + 5;  // a guri teleport awaits its reply
    TapActor(3, 2001, 0.1);
    EXPECT_EQ(Selected(), ActorKey{});
    App().guri->guriTeleportExpires = 0;
    TapActor(3, 2001, 0.1);
    EXPECT_EQ(Selected(), (ActorKey{3, 2001}));

    // With tap-to-walk off (the default) the ground only clears the selection: the player stays.
    const Cell before = App().movement->playerCell;
    TapGround(0.1);
    EXPECT_EQ(Selected(), ActorKey{});
    EXPECT_EQ(App().movement->playerCell, before);
    EXPECT_FALSE(App().movement->walkRoute);
}

// Another player's stealth: the selection is cleared the frame the cloak makes the player invisible, and the
// faint reveal pulse that follows never lets a tap pick it again.
TEST_F(SceneTapsTest, ARemotelyStealthedPlayerIsDroppedAndCannotBePickedDuringItsPulse) {
    const glm::vec2 at = ActorViewport(*App().world, 1, 5);
    TapActor(1, 5, 1);
    ASSERT_EQ(Selected(), (ActorKey{1, 5}));
    Receive("cl 5 1");
    EXPECT_EQ(Selected(), ActorKey{});
    EXPECT_FALSE(App().world->selectionMarker->ActiveSelf());

    headless.Advance(0.5);  // halfway through the pulse: drawn at half opacity
    const MobileSceneActor& stealthed = *App().world->FindActor(1, 5);
    ASSERT_GT(stealthed.CloakAlpha, 0);
    ASSERT_TRUE(stealthed.CanBeSelected());
    Taps().TapScene(at);
    EXPECT_EQ(Selected(), ActorKey{});
    EXPECT_EQ(App().world->PickActor(at), ActorKey{});

    Receive("cl 5 0");
    headless.Advance(0.5);
    TapActor(1, 5, 0.5);
    EXPECT_EQ(Selected(), (ActorKey{1, 5})) << "visible again";
}

}  // namespace
}  // namespace quorvel
