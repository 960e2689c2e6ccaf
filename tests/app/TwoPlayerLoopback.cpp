/*
 * Adds a second player to the lobby loopback: the app under test is one, and the other is a bare
 * GameConnection without an app. EnterPeer creates that connection, so it has to come before
 * PeerSend and AwaitPeer. AwaitPeer moves what the peer receives into peerPackets, and
 * PeerReceived searches only what was gathered there, without reading the connection itself. Both
 * players live in one lobby world, timed by the app's runner clock.
 */
#include "TwoPlayerLoopback.h"

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <stdexcept>

#include "app/AppServices.h"
#include "app/MobileApp.h"
#include "net/GameConnection.h"
#include "net/GameProtocolLogin.h"
#include "platform/async/Spawn.h"
#include "platform/engine/Engine.h"
#include "social/Chat.h"

namespace quorvel {

TwoPlayerLoopback::TwoPlayerLoopback() {
    login.entries = {"0:0:0:1.1.Aster"};
}

TwoPlayerLoopback::~TwoPlayerLoopback() {
    if (peer) peer->Dispose();
    // SetUp gave the world a pointer to the runner's clock; it is taken back here, before the base
    // class is torn down.
    lobby.World().SetClock(nullptr);
}

void TwoPlayerLoopback::SetUp() {
    LobbyLoopback::SetUp();
    lobby.World().SetClock(&Headless().Runner().GetClock());
}

std::int32_t TwoPlayerLoopback::EnterPeer(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const LauncherApi::Session session = Registered(lower + "@example.org", lower + "_of_quorvel", Password);
    // The captures live in the closure, which is gone when this statement ends, so the task has to
    // be finished by the time Drive returns.
    Drive([this, session, name]() -> Task<void> {
        const LauncherApi::GameAccounts accounts = co_await App().api.GetGameAccounts(session.accessToken);
        peerAccount = accounts.accounts.at(0).id;
        const LauncherApi::GameTicket ticket = co_await App().api.GetGameTicket(session.accessToken, peerAccount);
        const GameProtocol::ChannelList list =
            co_await GameProtocol::ReadChannels(AppTransport(), AppBackendAuthority(), ticket);
        peer = std::make_shared<GameConnection>(AppTransport(), AppBackendAuthority());
        co_await peer->Connect(ticket, list.sessionKey, list.channels.at(0));
        for (const std::string& packet :
             {"Char_NEW " + name + " 0 0 0 0", std::string("select 0"), std::string("game_start")}) {
            co_await peer->Send(packet);
        }
    }());
    AwaitPeer([](const std::string& packet) { return packet.starts_with("ski"); }, "the peer's world entry");
    // Slot 0 is the one the peer selected above, right after creating its character.
    return lobby.PlayerId(peerAccount, 0);
}

void TwoPlayerLoopback::PeerSend(const std::string& packet) {
    Drive([this, packet]() -> Task<void> { co_await peer->Send(packet); }());
}

void TwoPlayerLoopback::AwaitPeer(const std::function<bool(const std::string&)>& wanted, std::string_view what) {
    const bool found = Settle([&] {
        // Takes in everything that has arrived before looking for a match. The list is never
        // emptied here, so a packet from an earlier wait also satisfies a later one.
        std::string packet;
        while (peer->TryRead(packet)) peerPackets.push_back(packet);
        if (std::any_of(peerPackets.begin(), peerPackets.end(), wanted)) return true;
        if (const auto now = std::chrono::steady_clock::now(); now - keptAlive > KeepalivePeriod) {
            keptAlive = now;
            // The keep-alive is spawned rather than awaited, because this predicate has to return
            // at once. KeepAlive holds its own shared_ptr, which keeps the connection alive until
            // the send is done.
            Spawn(App().GetEngine().GetMainLoop(), KeepAlive(peer), "the second player's keep-alive");
        }
        return false;
    });
    if (!found) throw std::runtime_error("the second player waited in vain for " + std::string(what));
}

Task<void> TwoPlayerLoopback::KeepAlive(std::shared_ptr<GameConnection> connection) {
    co_await connection->Send("0");
}

bool TwoPlayerLoopback::PeerReceived(const std::string& packet) const {
    return std::find(peerPackets.begin(), peerPackets.end(), packet) != peerPackets.end();
}

std::int32_t TwoPlayerLoopback::EnterApp(std::string_view name) {
    const std::int32_t player = MakeCharacter(name);
    Press("Enter world");
    Await([this] { return App().gameInventory && App().chat->chatInput; }, "the world and its chat");
    return player;
}

}  // namespace quorvel
