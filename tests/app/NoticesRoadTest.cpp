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
        EXPECT_TRUE(Settle([this] { return App().inWorld || !App().game; })) << Notice();
        return player;
    }
    // The stand-in sends what the command makes; the keep-alive that falls due carries it.
    void ServerSays(const std::string& command) {
        lobby.Broadcast(lobby.Notices().Command(command));
        Headless().Advance(MobileApp::KeepaliveSeconds);
    }
    MobileNotices& Notices() { return *App().notices; }
    std::string Dialog() {
        return Notices().noticeDialog ? Notices().noticeDialog->Query<ui::Label>({}, "notice-dialog-copy")->Text()
                                      : "";
    }
    std::string Transient() { return Notices().transientNoticeState.Message.value_or(""); }
};

TEST_F(NoticesRoadTest, TheServersQuestionsAreAnsweredAndTheAnswersArrive) {
    const std::int32_t player = EnterWorld();
    ASSERT_TRUE(App().inWorld);

    ServerSays("dialog Will you guard the gate?");
    ServerSays("question Take the ferry?");
    ASSERT_TRUE(Settle([this] { return Notices().noticeDialogs.size() == 2 || !App().game; }));
    EXPECT_EQ(Dialog(), "Will you guard the gate?");
    Press("No");
    ASSERT_TRUE(Settle([this] { return Transient() == "The server received your no." || !App().game; }));
    EXPECT_TRUE(Received("#notice^1^0"));

    EXPECT_EQ(Dialog(), "Take the ferry?");
    Press("Yes");
    ASSERT_TRUE(Settle([this] { return Transient() == "The server received your yes." || !App().game; }));
    EXPECT_TRUE(Received("#notice^2"));
    EXPECT_FALSE(Notices().noticeDialog);

    // An announcement to act on: tapping the strip's line answers it.
    ServerSays("event 60 Harbour Race");
    ASSERT_TRUE(Settle([this] { return !Notices().topNotices.empty() || !App().game; }));
    Headless().Advance(0.5);
    Headless().Advance(0.5);
    EXPECT_EQ(Notices().topNoticeText->Text(), "Harbour Race is open: tap to join.");
    Tap(*Notices().topNoticeText);
    ASSERT_TRUE(Settle([this] { return Received("#notice^3") || !App().game; }));
    EXPECT_TRUE(Notices().topNotices.empty());

    EXPECT_EQ(lobby.Notices().Answers(), (std::vector<GameNotices::Answer>{{player, "#notice^1^0", false},
                                                                           {player, "#notice^2", true},
                                                                           {player, "#notice^3", true}}));
    EXPECT_TRUE(App().game);
}

}  // namespace
}  // namespace quorvel
