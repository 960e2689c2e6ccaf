#include "testserver/GameLobby.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "catalogs/NpcData.h"
#include "net/GameConnection.h"
#include "net/GameProtocolLogin.h"
#include "net/LauncherApiLoopback.h"
#include "platform/core/Clock.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;

// The stand-in's login endpoint and channels behind the real client stack: each game connection is opened the
// way the client opens one, with a fresh ticket traded for a session key at the login endpoint.
class GameLobbyTest : public nettest::LauncherApiLoopback {
protected:
    GameLobbyTest() {
        login.accepted = std::bind_front(&GameLobby::OpenSession, &lobby);
        server.OnWebSocket([this](WebSocketSession& session) {
            if (session.Path() == GameProtocol::LoginPath) {
                ServeLogin(session, backend, login);
            } else {
                lobby.Serve(session);
            }
        });
        session_ = Registered(Email, "ann");
        account_ = Run(api.GetGameAccounts(session_.accessToken)).accounts.at(0);
    }

    ~GameLobbyTest() override {
        connection_.reset();
        server.OnWebSocket({});
    }

    // Opens a connection for the account's game account (with `keyOffset` added to the session key) and
    // returns what arrived up to the first "clist_end" or the end of the connection.
    Packets Join(int keyOffset = 0) {
        const auto ticket = Run(api.GetGameTicket(session_.accessToken, account_.id));
        const auto list = Run(GameProtocol::ReadChannels(transport, Authority(), ticket));
        connection_ = std::make_unique<GameConnection>(transport, Authority());
        Run(connection_->Connect(ticket, list.sessionKey + keyOffset, list.channels.at(0)));
        return ReadThrough("clist_end");
    }

    // Sends a packet and returns the replies up to the one whose header is `last`.
    Packets Command(const std::string& packet, const std::string& last) {
        EXPECT_TRUE(Run(connection_->Send(packet)));
        return ReadThrough(last);
    }

    Packets ReadThrough(const std::string& last) {
        Packets packets;
        nettest::PollUntil(loop, [&] {
            std::string packet;
            while (connection_->TryRead(packet)) {
                packets.push_back(packet);
                if (packet.substr(0, packet.find(' ')) == last) return true;
            }
            return !connection_->Active();
        });
        return packets;
    }

    Packets ReceivedTexts() const {
        Packets texts;
        for (const auto& received : lobby.ReceivedPackets()) texts.push_back(received.packet);
        return texts;
    }

    GameLobby lobby;
    LoginSettings login;
    LauncherApi::GameAccount account_;
    std::unique_ptr<GameConnection> connection_;

private:
    LauncherApi::Session session_;
};

TEST_F(GameLobbyTest, CreatesDeletesAndSelectsCharacters) {
    EXPECT_EQ(Join(), (Packets{"clist_start", "clist_end"}));
    EXPECT_EQ(Command("Char_NEW Aldric 1 1 0 9", "clist_end"),
              (Packets{"clist_start", "clist 1 Aldric 0 1 0 9 0 0 1 -1 0 0 0 -1 0 0 0", "clist_end"}));
    EXPECT_EQ(Command("Char_NEW Brenna 0 0 1 2", "clist_end").size(), 4u);
    EXPECT_EQ(Command("Char_DEL 0 someone", "info"), (Packets{std::string("info ") + GameLobby::BadDeletion}));
    EXPECT_EQ(Command("Char_DEL 0 ann", "clist_end"),
              (Packets{"clist_start", "clist 1 Aldric 0 1 0 9 0 0 1 -1 0 0 0 -1 0 0 0", "clist_end"}));
    EXPECT_EQ(Command("select 0", "info"), (Packets{std::string("info ") + GameLobby::EmptySlot}));
    EXPECT_EQ(Command("select 1", "OK"), (Packets{"OK"}));
    EXPECT_TRUE(Run(connection_->Send("game_start")));
    Run(connection_->Leave());

    // Characters outlive the connection; a new session sees them.
    EXPECT_EQ(Join(), (Packets{"clist_start", "clist 1 Aldric 0 1 0 9 0 0 1 -1 0 0 0 -1 0 0 0", "clist_end"}));
    EXPECT_EQ(lobby.Openings(), (Packets{"ann", "ann"}));
    EXPECT_EQ(ReceivedTexts(), (Packets{"Char_NEW Aldric 1 1 0 9", "Char_NEW Brenna 0 0 1 2", "Char_DEL 0 someone",
                                        "Char_DEL 0 ann", "select 0", "select 1", "game_start"}));
    EXPECT_EQ(lobby.ReceivedPackets().back().connection, 1);
}

TEST_F(GameLobbyTest, ListsWhatTheCharactersWearAndLead) {
    LobbyCharacterRecord corvin;
    corvin.slot = 2;
    corvin.name = "Corvin";
    corvin.classId = 3;
    corvin.level = 42;
    corvin.gear = "11.12.13.14.15.16.17.18.19";
    corvin.companions = "0.101.0.202";
    corvin.summonedCompanions = 1;
    lobby.AddCharacter(account_.id, corvin);
    EXPECT_EQ(Join(), (Packets{"clist_start",
                               "clist 2 Corvin 0 0 0 0 0 3 42 11.12.13.14.15.16.17.18.19 0 0 0 "
                               "0.101.0.202 0 0 1",
                               "clist_end"}));
}

TEST_F(GameLobbyTest, RefusesBadNamesFullSlotsAndBadChoices) {
    LobbyCharacterRecord elsewhere;
    elsewhere.name = "Taken";
    lobby.AddCharacter(account_.id + 1, elsewhere);
    Join();
    Command("Char_NEW Holder 0 0 0 0", "clist_end");
    const struct {
        const char* packet;
        const char* refusal;
    } cases[] = {
        {"Char_NEW Ann-Marie 1 0 0 0", GameLobby::BadName},
        {"Char_NEW Abc 1 0 0 0", GameLobby::BadName},
        {"Char_NEW Abcdefghijklmnopqrstu 1 0 0 0", GameLobby::BadName},
        {"Char_NEW Newcomer 0 0 0 0", GameLobby::SlotTaken},
        {"Char_NEW tAKEN 1 0 0 0", GameLobby::NameTaken},
        {"Char_NEW Newcomer 3 0 0 0", GameLobby::BadCreation},
        {"Char_NEW Newcomer 1 2 0 0", GameLobby::BadCreation},
        {"Char_NEW Newcomer 1 0 0 10", GameLobby::BadCreation},
        {"Char_DEL 2 ann", GameLobby::BadDeletion},
        {"select x", GameLobby::EmptySlot},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Command(c.packet, "info"), (Packets{std::string("info ") + c.refusal})) << c.packet;
    }
    // Twenty bytes of two-byte letters are a name; the list still holds the first character.
    EXPECT_EQ(
        Command("Char_NEW \xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9 1 0 0 0",
                "clist_end")
            .size(),
        4u);
}

TEST_F(GameLobbyTest, GameStartAfterASelectionEntersTheWorld) {
    Join();
    Command("Char_NEW Aldric 1 1 0 9", "clist_end");
    EXPECT_TRUE(Run(connection_->Send("game_start")));  // nothing selected yet: only recorded
    Command("select 1", "OK");
    const std::int32_t player = lobby.PlayerId(account_.id, 1);
    GameWorld& world = lobby.World();
    const auto map = mapgen::GenerateMap(GameWorld::EntryMap(1));
    const Packets entry = Command("game_start", "in");
    ASSERT_GE(entry.size(), 4u);
    EXPECT_EQ(entry[0], Text::Format("c_info Aldric - -1 -1 - {0} 0 1 0 9 0 0 0 0 0", player));
    EXPECT_EQ(entry[1], Text::Format("at {0} 2 {1} {2} 2 0 2 0 0", player, map.spawnX, map.spawnY))
        << "slot 1 enters the village";
    EXPECT_EQ(entry[2], Text::Format("cond 1 {0} 0 0 10", player));
    EXPECT_EQ(entry[3].substr(0, 10), "in 1 Aldri");

    // The rest of the burst places every other actor of the map, each on an open cell; the character's own
    // state and the bags follow.
    const auto actors = world.Actors(GameWorld::EntryMap(1));
    Packets rest = ReadThrough("equip");
    const auto bags =
        std::find_if(rest.begin(), rest.end(), [](const std::string& p) { return p.starts_with("invcap"); });
    ASSERT_EQ(std::vector(bags, rest.end()), lobby.Inventory().Enter(player));
    rest.erase(bags, rest.end());
    ASSERT_GE(rest.size(), 2u);
    EXPECT_EQ(std::vector(rest.end() - 2, rest.end()),
              (Packets{"lev 1 120 1 45 300 300 0 0", "stat 820 1000 360 500 0 0"}));
    rest.erase(rest.end() - 2, rest.end());
    // The map's portals and stones come after its actors.
    const Packets portals = lobby.Portals().Announce(GameWorld::EntryMap(1));
    ASSERT_FALSE(portals.empty());
    ASSERT_GE(rest.size(), portals.size());
    EXPECT_EQ(std::vector(rest.end() - static_cast<std::ptrdiff_t>(portals.size()), rest.end()), portals);
    rest.erase(rest.end() - static_cast<std::ptrdiff_t>(portals.size()), rest.end());
    // The character's skill list closes the world's part, the basic attacks first.
    ASSERT_FALSE(rest.empty());
    EXPECT_EQ(rest.back(), "ski 1 2 3 4 7 6 100 200 87 5");
    rest.pop_back();
    // The shopkeepers' signs follow their spawns.
    for (const WorldActor& actor : actors) {
        const catalogs::ShopSignData* sign = actor.type == 2 ? catalogs::ShopSignOf(actor.id) : nullptr;
        if (!sign) continue;
        const auto at = std::find(rest.begin(), rest.end(), Text::Format("shopi 2 {0} 1 0 {1}", actor.id, sign->key));
        ASSERT_NE(at, rest.end()) << actor.id;
        EXPECT_EQ(at[-1], GameWorld::SpawnPacket(actor));
        rest.erase(at);
    }
    ASSERT_EQ(rest.size() + 1, actors.size());
    for (const WorldActor& actor : actors) {
        EXPECT_TRUE(world.Walkable(actor.mapId, actor.x, actor.y)) << actor.id;
        if (actor.type != 1) {
            EXPECT_NE(std::find(rest.begin(), rest.end(), GameWorld::SpawnPacket(actor)), rest.end()) << actor.id;
        }
    }

    // The options follow the bags: the account options, then the server's clock.
    const Packets options = ReadThrough("cmclock");
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0], lobby.Options().Enter(player)[0]);
    EXPECT_TRUE(options[1].starts_with("cmclock ")) << options[1];
    // The quests close the entry: none yet, with the rewards of those the Warden gives.
    EXPECT_EQ(ReadThrough("qstqty"), lobby.Quests().Enter(player));
    // Then the character's quicklist, one "qslot" per set.
    Packets bar;
    for (int set = 0; set < GameQuicklist::SetCount; ++set) {
        const Packets next = ReadThrough("qslot");
        ASSERT_EQ(next.size(), 1u) << set;
        bar.push_back(next.front());
    }
    EXPECT_EQ(bar, lobby.Quicklist().Enter(player));
    // The character's sheet and achievements, then its companion with its roster and sheet, come last.
    const Packets sheets = ReadThrough("sc_p");
    ASSERT_EQ(sheets.size(), 8u);
    EXPECT_TRUE(sheets[0].starts_with("sc ")) << sheets[0];
    EXPECT_TRUE(sheets[2].starts_with("achvsummary ")) << sheets[2];
    EXPECT_TRUE(sheets[3].starts_with("in 2 901 ")) << sheets[3];

    // Packets a test pushes to the character follow the reply to its connection's next packet, once.
    lobby.Push(player + 1, {"bf 1 0 0.9.10"});  // nobody in the world
    lobby.Push(player, {"bf 1 2 0.7.600", "msg 0 Hello"});
    EXPECT_EQ(Command("0", "msg"), (Packets{"bf 1 2 0.7.600", "msg 0 Hello"}));
    // Wearing an item shows the worn set and the visible gear, which the lobby then lists.
    EXPECT_EQ(Command("wear 1 0", "eq"),
              (Packets{"ivn 0 1.-1.0", "equip 1.21.3.5 12.61.0.0",
                       Text::Format("eq {0} 0 1 0 9 0 -1.21.-1.-1.-1.-1.-1.-1.-1 0 53", player)}));
    EXPECT_EQ(lobby.Characters(account_.id).at(1).gear, "-1.21.-1.-1.-1.-1.-1.-1.-1");

    EXPECT_TRUE(Run(connection_->Send("0")));
    EXPECT_TRUE(Run(connection_->Send("pulse 60")));
    ASSERT_TRUE(nettest::PollUntil(loop, [&] { return ReceivedTexts().back() == "pulse 60"; }));
    std::string packet;
    EXPECT_FALSE(connection_->TryRead(packet)) << packet;

    Run(connection_->Leave());
    ASSERT_TRUE(nettest::PollUntil(loop, [&] { return !world.Find(1, player); }));
}

// What a test looks at to know that the network has settled: both ends count the same packets. The lobby counts
// what it sent once written, so a client may have read it a moment before.
TEST_F(GameLobbyTest, BothEndsCountWhatEachConnectionCarried) {
    using Traffic = GameLobby::Traffic;
    const auto newest = [this](const Traffic& expected) {
        return nettest::PollUntil(loop, [&] {
            const auto traffic = lobby.ConnectionTraffic();
            return !traffic.empty() && traffic.back() == expected;
        });
    };
    Join();
    EXPECT_TRUE(newest({1, 0, 0, 2})) << "the list answers the opening";
    Command("Char_NEW Aldric 1 1 0 9", "clist_end");
    // A packet with a preceding one counts twice; what the lobby leaves unanswered is answered with nothing.
    EXPECT_TRUE(Run(connection_->Send("Char_WAIT", "0")));
    EXPECT_TRUE(newest({1, 3, 3, 5}));
    EXPECT_EQ(connection_->SentPackets(), 3);
    EXPECT_EQ(connection_->ReceivedPackets(), 5);
    EXPECT_EQ(connection_->QueuedPackets(), 0);

    // The world entry's burst: as many packets arrive as were sent, and they wait until read.
    Command("select 1", "OK");
    EXPECT_TRUE(Run(connection_->Send("game_start")));
    ASSERT_TRUE(nettest::PollUntil(loop, [&] {
        const Traffic served = lobby.ConnectionTraffic().back();
        return served.answered == 5 && connection_->ReceivedPackets() == served.sent;
    }));
    const Traffic served = lobby.ConnectionTraffic().back();
    EXPECT_GT(served.sent, 20);
    EXPECT_EQ(connection_->QueuedPackets(), served.sent - 6) << "all but the six packets read before";
    ReadThrough("qstqty");
    for (int set = 0; set < GameQuicklist::SetCount; ++set) ReadThrough("qslot");
    ReadThrough("sc_p");  // the companion's sheet ends the burst
    EXPECT_EQ(connection_->QueuedPackets(), 0);
    EXPECT_EQ(connection_->SentPackets(), served.received);

    // A refused opening is a connection of its own, answered with one packet.
    Join(1);
    EXPECT_TRUE(newest({2, 0, 0, 1}));
}

// A lobby with a push interval, its world on a clock the test moves.
class GameLobbyPushTest : public GameLobbyTest {
protected:
    GameLobbyPushTest() {
        lobby.SetPushInterval(0.05);
        lobby.World().SetClock(&clock_);
    }
    ~GameLobbyPushTest() override { lobby.World().SetClock(nullptr); }

    // In the world on the field, among monsters, with every packet of the entry read.
    std::int32_t Enter() {
        Join();
        Command("Char_NEW Aldric 0 1 0 9", "clist_end");
        Command("select 0", "OK");
        EXPECT_TRUE(Run(connection_->Send("game_start")));
        EXPECT_TRUE(nettest::PollUntil(loop, [&] {
            const GameLobby::Traffic served = lobby.ConnectionTraffic().back();
            return served.answered == 3 && connection_->ReceivedPackets() == served.sent;
        }));
        std::string packet;
        while (connection_->TryRead(packet)) {
        }
        return lobby.PlayerId(account_.id, 0);
    }

    ManualClock clock_{100};
};

TEST_F(GameLobbyPushTest, SendsWhatTheWorldDidOnItsOwnAsTheWorldsClockGoesBy) {
    const std::int32_t player = Enter();
    const GameLobby::Traffic entered = lobby.ConnectionTraffic().back();
    lobby.Push(player, {"msg 0 Hello"});
    // With the world's clock standing still nothing goes out, however long the connection waits.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(lobby.ConnectionTraffic().back(), entered);
    EXPECT_EQ(connection_->QueuedPackets(), 0);

    clock_.Advance(0.05);
    EXPECT_EQ(ReadThrough("msg"), (Packets{"msg 0 Hello"}));
    // Past a monster's longest pause, its step comes too; neither push answers anything.
    clock_.Advance(4.5);
    const Packets moves = ReadThrough("mv");
    ASSERT_FALSE(moves.empty());
    EXPECT_TRUE(moves.back().starts_with("mv 3 ")) << moves.back();
    const GameLobby::Traffic pushed = lobby.ConnectionTraffic().back();
    EXPECT_EQ(pushed.received, entered.received);
    EXPECT_EQ(pushed.answered, entered.answered);
    EXPECT_GT(pushed.sent, entered.sent + 1);
    EXPECT_EQ(connection_->SentPackets(), entered.received) << "the client sent nothing";
}

TEST_F(GameLobbyTest, RefusesAnOpeningNoLoginIssued) {
    EXPECT_EQ(Join(1), (Packets{std::string("fail ") + GameLobby::BadSession}));
    ASSERT_TRUE(nettest::PollUntil(loop, [&] { return !connection_->Active(); }));
    EXPECT_TRUE(connection_->ServerEnded());
    EXPECT_EQ(lobby.Openings(), (Packets{""}));
}

}  // namespace
}  // namespace quorvel::testserver
