#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "app/MobileNotices.h"
#include "platform/ui/Element.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "testserver/GameNotices.h"

namespace quorvel {
namespace {

using testserver::GameNotices;

// The stand-in's dialogs, questions and announcements over loopback TLS: they arrive with the reply to the
// client's next packet, appear on the HUD, and the player's answers go back as the server's reply commands,
// which the server confirms with a transient notice.
class NoticesRoadTest : public LobbyLoopback {
protected:
    NoticesRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    std::int32_t EnterWorld() {
        const std::int32_t player = MakeCharacter();
        Press("Enter world");
        Await([this] { return App().inWorld; }, "the world entry");
        return player;
    }
    // The stand-in sends what the command makes; the keep-alive that falls due carries it.
    void ServerSays(const std::string& command) {
        lobby.Broadcast(lobby.Notices().Command(command));
        Tick(MobileApp::KeepaliveSeconds);
    }
    MobileNotices& Notices() { return *App().notices; }
    std::string Dialog() {
        return Notices().noticeDialog ? Notices().noticeDialog->Query<ui::Label>({}, "notice-dialog-copy")->Text() : "";
    }
    std::string Transient() { return Notices().transientNoticeState.Message.value_or(""); }
};

TEST_F(NoticesRoadTest, TheServersQuestionsAreAnsweredAndTheAnswersArrive) {
    const std::int32_t player = EnterWorld();
    ASSERT_TRUE(App().inWorld);

    ServerSays("dialog Will you guard the gate?");
    ServerSays("question Take the ferry?");
    ASSERT_EQ(Notices().noticeDialogs.size(), 2u);
    EXPECT_EQ(Dialog(), "Will you guard the gate?");
    Press("No");
    Await([this] { return Transient() == "The server received your no."; }, "the server's thanks for the no");
    EXPECT_TRUE(Received("#notice^1^0"));

    EXPECT_EQ(Dialog(), "Take the ferry?");
    Press("Yes");
    Await([this] { return Transient() == "The server received your yes."; }, "the server's thanks for the yes");
    EXPECT_TRUE(Received("#notice^2"));
    EXPECT_FALSE(Notices().noticeDialog);

    // An announcement to act on: tapping the strip's line answers it.
    ServerSays("event 60 Harbour Race");
    ASSERT_FALSE(Notices().topNotices.empty());
    Tick(0.5);
    Tick(0.5);
    EXPECT_EQ(Notices().topNoticeText->Text(), "Harbour Race is open: tap to join.");
    Tap(*Notices().topNoticeText);
    AwaitNetwork();
    ASSERT_TRUE(Received("#notice^3"));
    EXPECT_TRUE(Notices().topNotices.empty());

    EXPECT_EQ(lobby.Notices().Answers(),
              (std::vector<GameNotices::Answer>{
                  {player, "#notice^1^0", false}, {player, "#notice^2", true}, {player, "#notice^3", true}}));
    EXPECT_TRUE(App().game);
}

}  // namespace
}  // namespace quorvel
