#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <string>

#include "LobbyLoopback.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/SceneTaps.h"
#include "play/TargetHud.h"
#include "support/ActorViewport.h"
#include "testserver/GameTargets.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr ActorKey Boar{3, 2003};

// Selecting a monster of the field against the stand-in over loopback TLS: the tap selects it, the panel shows
// what the server's answers to the status query say, and the query goes once a second.
class TargetRoadTest : public LobbyLoopback {
protected:
    TargetRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    // A character taken into the field among its monsters.
    void EnterField() {
        MakeCharacter();
        Press("Enter world");
        Await([this] { return App().world->FindActor(Boar.type, Boar.id) != nullptr; }, "the boar");
    }
    long Queries() const {
        const auto packets = ChannelPackets();
        return std::ranges::count(packets, std::string("ncif 3 2003"));
    }
    TargetHud& Hud() { return *App().targetHud; }
};

TEST_F(TargetRoadTest, ATappedMonsterIsSelectedShownAndQueriedOncePerSecond) {
    lobby.Targets().SetVitals(Boar.type, Boar.id, {45, 70, {2}});
    EnterField();
    const glm::vec2 at = ActorViewport(*App().world, Boar.type, Boar.id);
    ASSERT_TRUE(at.x > 0 && at.x < 1 && at.y > 0 && at.y < 1) << "on screen at the entry";

    App().sceneTaps->TapScene(at);
    EXPECT_EQ(Hud().selectedTarget, Boar);
    Await([this] { return Hud().SelectedEntity()->Hp == 45; }, "the first status answer");
    EXPECT_TRUE(Hud().targetPanel->IsDisplayed());
    EXPECT_TRUE(App().world->selectionMarker->ActiveSelf());
    EXPECT_EQ(Hud().targetName->Text(), "Thorn Boar");
    EXPECT_EQ(Hud().targetLevel->Text(), "5") << "the server's level";
    EXPECT_EQ(Hud().targetHp->GetTexture(), Hud().targetYellow);
    EXPECT_EQ(Hud().SelectedEntity()->Mp, 70);
    EXPECT_EQ(Hud().targetBuffs[0]->GetTexture(), TargetHud::TargetIcon(19002)) << "the card the server reports";
    EXPECT_EQ(Queries(), 1);

    // A second tap within 0.4 s is a double tap: the monster stays selected and no query goes early.
    Tick(0.3);
    App().sceneTaps->TapScene(ActorViewport(*App().world, Boar.type, Boar.id));
    EXPECT_EQ(App().sceneTaps->lastSceneTap, SceneTaps::SceneTap{});
    EXPECT_EQ(Hud().selectedTarget, Boar);

    // The server's vitals change; the next query a second after the first brings them.
    lobby.Targets().SetVitals(Boar.type, Boar.id, {10, 0, {}});
    Tick(0.69);
    EXPECT_EQ(Queries(), 1);
    Tick(0.02);
    EXPECT_EQ(Queries(), 2);
    EXPECT_EQ(Hud().SelectedEntity()->Hp, 10) << "the second query's answer";
    EXPECT_EQ(Hud().targetHp->GetTexture(), Hud().targetRed);
    EXPECT_EQ(Hud().targetBuffs[0]->GetTexture(), nullptr);
    for (int second = 0; second < 3; ++second) Tick(1);
    EXPECT_EQ(Queries(), 5);

    // The ground clears the selection, and the queries stop.
    App().sceneTaps->TapScene({0.02f, 0.5f});
    EXPECT_FALSE(App().world->selectionMarker->ActiveSelf());
    for (int second = 0; second < 2; ++second) Tick(1);
    EXPECT_EQ(Queries(), 5);
    EXPECT_FALSE(Hud().targetPanel->IsDisplayed());
}

}  // namespace
}  // namespace quorvel
