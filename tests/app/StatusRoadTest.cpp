/*
 * Compares the app's status panel with the server-side character state, which the tests read and
 * change directly through lobby.Status(). Each test makes a character, enters the world and waits
 * for a nonzero second HP value before checking anything, because the labels, bars and class are
 * filled from the server's status. From there one test changes the vitals on the server and lets a
 * keep-alive carry them to the panel, while the other taps the panel and follows the request to
 * the server and back. The steps build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <string>

#include "LobbyLoopback.h"
#include "platform/core/Text.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Image.h"
#include "platform/ui/controls/Label.h"
#include "play/Movement.h"
#include "play/PlayerActions.h"
#include "play/StatusHud.h"
#include "testserver/GameStatus.h"

namespace quorvel {
namespace {

using testserver::GameStatus;

// The status panel against the stand-in over loopback TLS: the panel shows what the server keeps of the
// character, follows a change the server sends, and the specialist and rest requests are answered.
class StatusRoadTest : public LobbyLoopback {
protected:
    StatusRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    StatusHud& Status() { return *App().statusHud; }
    // Updates the panel before measuring, since a bar's world bounds would otherwise still reflect
    // the layout from before the latest values.
    float Width(const ui::Element& element) {
        App().panel->Update(Headless().Now());
        return element.WorldBound().width;
    }
    // Requires the label to be displayed as well as to match, so text left in a hidden label does
    // not count.
    bool Message(const std::string& text) {
        return Status().statusMessage->IsDisplayed() && Status().statusMessage->Text() == text;
    }
};

TEST_F(StatusRoadTest, ThePanelShowsTheServersValuesAndFollowsAChange) {
    const std::int32_t player = MakeCharacter("Aria");
    Press("Enter world");
    Await([this] { return Status().statusHp.second > 0; }, "the character's status");
    // A copy, so the expectations below keep the entry values even when SetVitals changes the
    // server's state later.
    const GameStatus::State kept = *lobby.Status().Of(player);

    EXPECT_EQ(Status().statusNameLabel->Text(), "Aria");
    EXPECT_EQ(Status().statusLevelLabel->Text(), std::to_string(kept.level));
    EXPECT_EQ(Status().statusHpLabel->Text(), Text::Format("{0} / {1}", kept.hp, kept.hpMax));
    EXPECT_EQ(Status().statusMpLabel->Text(), Text::Format("{0} / {1}", kept.mp, kept.mpMax));
    EXPECT_EQ(Status().statusHpBar->GetTexture(), StatusHud::StatusTexture("hp-green"));
    EXPECT_FLOAT_EQ(Width(*Status().statusHpBar), StatusHud::BarWidth * kept.hp / kept.hpMax);
    EXPECT_FLOAT_EQ(Width(*Status().statusMpBar), StatusHud::BarWidth * kept.mp / kept.mpMax);
    EXPECT_FLOAT_EQ(Width(*Status().statusXpBar), StatusHud::BarWidth * kept.xp / kept.xpMax);
    EXPECT_FLOAT_EQ(Width(*Status().statusJobBar), StatusHud::BarWidth * kept.jobXp / kept.jobXpMax);

    // The server's change goes out after its reply to the next packet, the keep-alive at the latest.
    lobby.Status().SetVitals(player, 150, 40);
    Tick(MobileApp::KeepaliveSeconds);
    ASSERT_EQ(Status().statusHp.first, 150) << "the change came with the answer to the keep-alive";
    EXPECT_EQ(Status().statusHpLabel->Text(), "150 / 1000");
    EXPECT_EQ(Status().statusMpLabel->Text(), "40 / 500");
    // 150 of 1000 is 15 percent, which is red; the entry values gave green, and 400 of 1000 below
    // gives yellow.
    EXPECT_EQ(Status().statusHpBar->GetTexture(), StatusHud::StatusTexture("hp-red"));
    EXPECT_FLOAT_EQ(Width(*Status().statusHpBar), StatusHud::BarWidth * 0.15f);

    lobby.Status().SetVitals(player, 400, 500);
    Tick(MobileApp::KeepaliveSeconds);
    ASSERT_EQ(Status().statusHp.first, 400) << "the change came with the answer to the keep-alive";
    EXPECT_EQ(Status().statusHpBar->GetTexture(), StatusHud::StatusTexture("hp-yellow"));
    // 500 of 500 MP fills the whole bar width.
    EXPECT_FLOAT_EQ(Width(*Status().statusMpBar), StatusHud::BarWidth);
    EXPECT_TRUE(App().game);
}

TEST_F(StatusRoadTest, TheSpecialistFormIsPutOnAfterTheServersDelayAndTakenOffWithACooldown) {
    const std::int32_t player = MakeCharacter("Aria");
    Press("Enter world");
    Await([this] { return Status().statusHp.second > 0; }, "the character's status");

    // The change takes two requests: the tap sends "sl 0" and starts the delay with the button
    // disabled, and "#sl^1" follows once the delay has run.
    Tap(*Status().statusSpecialist);
    Await([this] { return Message("Transforming…"); }, "the transformation's start");
    EXPECT_TRUE(Received("sl 0"));
    EXPECT_FALSE(Status().statusSpecialist->EnabledInHierarchy());
    Tick(StatusHud::TransformDelaySeconds);
    // The expected form depends on the character's class, so it can only be worked out after the
    // status has arrived.
    const std::int32_t form = GameStatus::SpecialistForm(Status().statusClass);
    Await([&] { return Status().statusMorph == form; }, "the specialist form");
    EXPECT_TRUE(Received("#sl^1"));
    EXPECT_EQ(lobby.Status().Of(player)->morph, form);
    EXPECT_EQ(Status().statusPortrait->GetTexture(),
              StatusHud::CharacterPortrait(Status().statusClass, Status().statusGender, form));
    // Without this check, the one above would also pass if the form made no difference to the
    // portrait.
    EXPECT_NE(Status().statusPortrait->GetTexture(),
              StatusHud::CharacterPortrait(Status().statusClass, Status().statusGender, 0));
    EXPECT_EQ(Status().statusSpecialist->Tooltip(), "Leave specialist form");

    Tick(0.1);
    Tap(*Status().statusSpecialist);
    Await([this] { return Status().statusMorph == 0; }, "the form taken off");
    Await([this] { return Message("Specialist ready in 10s"); }, "the cooldown's message");
    EXPECT_FALSE(Status().statusSpecialist->EnabledInHierarchy());
    // Dividing by 1000.0 turns milliseconds into seconds without dropping a fraction. Nothing is
    // awaited afterwards, so the button must be enabled by the end of this tick.
    Tick(GameStatus::CooldownMilliseconds / 1000.0);
    EXPECT_TRUE(Status().statusSpecialist->EnabledInHierarchy());

    // Sitting down is answered by the same server state.
    App().playerActionBar->RequestPlayerRest(true, Headless().Now());
    // Waits for the app's own resting flag first, then checks that the server holds the same
    // state.
    Await([this] { return App().movement->playerResting; }, "the rest");
    EXPECT_TRUE(lobby.Status().Of(player)->resting);
    EXPECT_TRUE(App().game);
}

}  // namespace
}  // namespace quorvel
