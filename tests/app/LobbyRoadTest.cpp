#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "LobbyLoopback.h"
#include "app/MobilePage.h"
#include "content/MobileContentAssets.h"
#include "net/GameConnection.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextField.h"

namespace quorvel {
namespace {

using Texts = std::vector<std::string>;

// The whole way from the account to the world entry, against the stand-in servers.
class LobbyRoadTest : public LobbyLoopback {
protected:
    LobbyRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    // Signed in and joined the one channel, as the sign-in does it.
    void Enter() {
        SignIn();
        RunOperation([this] { return App().OpenServerList(true); });
        Await([this] { return App().foundLobby; }, "the character lobby");
    }

    // Taps and waits for the stand-in's answer to arrive and be shown.
    void Command(const std::string& button) {
        Press(button);
        Await([this] { return !App().awaitingLobbyAction; }, "the answer to \"" + button + "\"");
    }

    void Create(const std::string& name) {
        Press("Create character");
        Fill("Name", name);
        Command("Create");
    }

    Texts Titles() {
        Texts titles;
        for (ui::Label* title : App().pages->Root().QueryAll<ui::Label>({}, "window-title")) {
            titles.push_back(title->Text());
        }
        return titles;
    }
};

TEST_F(LobbyRoadTest, FromSignInToTheWorldEntry) {
    std::filesystem::create_directories(files.path() / "packs/shared/quorvel");
    TempDirectory::Write(files.path() / "packs/shared/quorvel/road.txt", "installed");
    PublishContent(files.path() / "packs");
    const std::int32_t revision = MobileContentAssets::Revision();

    Enter();
    EXPECT_EQ(MobileContentAssets::InstalledLocale(), "en");
    EXPECT_EQ(MobileContentAssets::Revision(), revision + 1);
    EXPECT_TRUE(MobileContentAssets::Contains("Quorvel/road"));
    EXPECT_EQ(Titles(), Texts{"Empty slot"});

    Create("Aria");
    EXPECT_EQ(Titles(), Texts{"Aria"});
    EXPECT_EQ(App().pages->Root().Query<ui::Label>({}, "character-dock-level")->Text(), "Level 1 · Adventurer");
    Press("›");
    Create("Brenna");
    EXPECT_EQ(App().characterSlot, 1);
    EXPECT_EQ(Titles(), Texts{"Brenna"});

    Press("Delete");
    Fill("Type the character name", "Brenna");
    Command("Delete permanently");
    EXPECT_EQ(Titles(), Texts{"Empty slot"});

    Press("‹");
    Press("Enter world");
    Await([this] { return ChannelPackets().size() == 5; }, "the world entry's request");
    EXPECT_EQ(ChannelPackets(), (Texts{"Char_NEW Aria 0 0 0 0", "Char_NEW Brenna 1 0 0 0",
                                       std::string("Char_DEL 1 ") + Username, "select 0", "game_start"}));
    EXPECT_EQ(lobby.Openings(), Texts{Username});
    EXPECT_DOUBLE_EQ(App().lobbyDeadline, App().Now() + MobileApp::WorldEntrySeconds);

    // The world entry comes: in the world, the entry deadline no longer applies.
    Await([this] { return App().inWorld; }, "the world entry");
    Tick(MobileApp::WorldEntrySeconds + 1);
    EXPECT_TRUE(App().game);
    EXPECT_TRUE(App().inWorld);
}

TEST_F(LobbyRoadTest, AnUnansweredLobbyCommandTimesOut) {
    Enter();
    App().SendLobby("Char_WAIT", false);  // a command the stand-in leaves unanswered
    Tick(MobileApp::LobbyReplySeconds / 2);
    EXPECT_TRUE(App().game);
    Tick(MobileApp::LobbyReplySeconds / 2 + 1);
    EXPECT_FALSE(App().game);
    EXPECT_EQ(Notice(), "The connection to Aster · Channel 1 was interrupted. Retry to reconnect.");
}

TEST_F(LobbyRoadTest, ALostConnectionShowsItsTextOnTheServerList) {
    Enter();
    lobby.DropConnections();  // every channel connection drops without a close
    Await([this] { return !App().game; }, "the end of the game connection");
    EXPECT_EQ(Titles(), Texts{"Select server"});
    EXPECT_EQ(Notice(), "The connection to Aster · Channel 1 was interrupted. Retry to reconnect.");
}

TEST_F(LobbyRoadTest, AChannelRefusingTheSessionShowsItsReason) {
    login.accepted = nullptr;  // the channel never hears of the login
    SignIn();
    RunOperation([this] { return App().OpenServerList(true); });
    Await([this] { return !App().game; }, "the refusal");
    EXPECT_EQ(Titles(), Texts{"Select server"});
    EXPECT_EQ(Notice(), testserver::GameLobby::BadSession);
}

TEST_F(LobbyRoadTest, ARejoinSelectsTheSameCharacterOnlyWhenItIsStillThere) {
    Enter();
    Create("Aria");
    const auto [account, channel] = *App().activeChannel;
    for (const char* name : {"Other", "Aria"}) {
        SCOPED_TRACE(name);
        App().ServerWindow();  // the connection died during a pause in the world
        App().CloseGame();
        const std::size_t before = lobby.ReceivedPackets().size();
        RunOperation([&, name] { return App().RejoinAfterResume(account, channel, 0, name); });
        // States on the way, caught as they pass (Settle) rather than once the network has settled.
        ASSERT_TRUE(Settle([this] { return App().foundLobby || !App().game; }));
        const bool same = std::string(name) == "Aria";
        // Caught as the app asks for the character, before the stand-in's answer to it moves the app on.
        if (same) {
            ASSERT_TRUE(Settle([this] { return App().enteringWorld; }));
        }
        EXPECT_EQ(App().enteringWorld, same);
        EXPECT_EQ(Titles(), same ? Texts{"Select server"} : Texts{"Aria"});
        EXPECT_EQ(Notice(), same ? "Entering the world…" : "");
        // The stand-in answers "select" with "OK", which the app answers in turn: look at the first packet only.
        ASSERT_TRUE(Settle([&] { return lobby.ReceivedPackets().size() >= before + (same ? 1 : 0); }));
        if (same) {
            const auto selected = lobby.ReceivedPackets().at(before);
            EXPECT_EQ(selected.packet, "select 0");
            EXPECT_EQ(selected.connection, 3);
        } else {
            EXPECT_EQ(lobby.ReceivedPackets().size(), before);
        }
    }
}

TEST_F(LobbyRoadTest, AConnectionLostDuringAResumeProbeRejoinsInsideTheOperationWrapper) {
    Enter();
    Create("Aria");
    App().inWorld = true;  // as far as the shell knows: the world entry itself is world play's
    Engine& engine = Headless().Runner().GetEngine();
    engine.DeliverPause(true);
    Tick(3);
    engine.DeliverPause(false);  // a long pause: the resume probe waits for the server
    ASSERT_NE(App().resumeProbeDeadline, 0);
    const std::size_t before = lobby.ReceivedPackets().size();
    lobby.DropConnections();
    // States on the way, caught as they pass (Settle) rather than once the network has settled.
    ASSERT_TRUE(Settle([this] { return App().busy; })) << Notice();
    EXPECT_EQ(Titles(), Texts{"Select server"});
    // The character is selected again once the new connection's character list is in.
    ASSERT_TRUE(Settle([this] { return App().enteringWorld; })) << Notice();
    // Among the new connection's packets: the app answers the stand-in's "OK" at once, so it need not be the last.
    ASSERT_TRUE(Settle([&] {
        const auto received = lobby.ReceivedPackets();
        return std::any_of(received.begin() + static_cast<std::ptrdiff_t>(before), received.end(),
                           [](const auto& r) { return r.packet == "select 0"; });
    }));
}

TEST_F(LobbyRoadTest, MissingRequiredContentStopsBeforeTheTicket) {
    BreakContent(true);
    SignIn();
    RunOperation([this] { return App().OpenServerList(true); });
    EXPECT_EQ(Notice(), "Game files could not be downloaded. Tap Retry to try again.");
    EXPECT_FALSE(App().game);
    EXPECT_EQ(TicketRequests(), 0);
}

TEST_F(LobbyRoadTest, MissingOptionalContentLeavesTheBuiltInFiles) {
    BreakContent(false);
    Enter();
    EXPECT_EQ(lobby.Openings(), Texts{Username});
    EXPECT_FALSE(MobileContentAssets::InstalledLocale());
}

}  // namespace
}  // namespace quorvel
