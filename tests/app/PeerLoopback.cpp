/*
 * Signs a second player in and moves its packets by hand while the app runs beside it. EnterPeer
 * comes first, as it creates the connection that sending and waiting rely on. Received packets are
 * gathered in peerPackets by AwaitPeer alone, so PeerReceived knows only what a wait has already
 * read.
 */
#include "PeerLoopback.h"

#include <boost/asio/awaitable.hpp>

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "app/AppServices.h"
#include "net/GameConnection.h"
#include "net/GameProtocolLogin.h"
#include "platform/async/Spawn.h"
#include "platform/engine/Engine.h"

namespace quorvel {

namespace {

// Holds its own share of the connection, so the connection outlives a send that is still under
// way.
Task<void> KeepAlive(std::shared_ptr<GameConnection> connection) {
    co_await connection->Send("0");
}

}  // namespace

PeerLoopback::~PeerLoopback() {
    if (peer) peer->Dispose();
}

std::int32_t PeerLoopback::EnterPeer(const std::string& name) {
    std::string account = name;
    std::ranges::transform(account, account.begin(), [](unsigned char c) { return std::tolower(c); });
    const LauncherApi::Session session = Registered(account + "@example.org", account + "_of_quorvel", Password);
    Drive([this, session, name]() -> Task<void> {
        const LauncherApi::GameAccounts accounts = co_await App().api.GetGameAccounts(session.accessToken);
        peerAccount = accounts.accounts.at(0).id;
        const LauncherApi::GameTicket ticket = co_await App().api.GetGameTicket(session.accessToken, peerAccount);
        const GameProtocol::ChannelList list =
            co_await GameProtocol::ReadChannels(AppTransport(), AppBackendAuthority(), ticket);
        peer = std::make_shared<GameConnection>(AppTransport(), AppBackendAuthority());
        co_await peer->Connect(ticket, list.sessionKey, list.channels.at(0));
        // The order counts: the character is made in slot 0, then selected, then taken into the
        // world.
        for (const std::string& packet :
             {"Char_NEW " + name + " 0 0 0 0", std::string("select 0"), std::string("game_start")}) {
            co_await peer->Send(packet);
        }
    }());
    AwaitPeer([](const std::string& packet) { return packet.starts_with("ski"); }, "the peer's world entry");
    return lobby.PlayerId(peerAccount, 0);
}

void PeerLoopback::PeerSend(const std::string& packet) {
    Drive([this, packet]() -> Task<void> { co_await peer->Send(packet); }());
}

void PeerLoopback::AwaitPeer(const std::function<bool(const std::string&)>& wanted, std::string_view what) {
    const bool found = Settle([&] {
        // Packets are kept from one wait to the next, so an earlier match ends a later wait at
        // once.
        std::string packet;
        while (peer->TryRead(packet)) peerPackets.push_back(packet);
        if (std::any_of(peerPackets.begin(), peerPackets.end(), wanted)) return true;
        if (const auto now = std::chrono::steady_clock::now(); now - keptAlive > KeepalivePeriod) {
            // Noted before the send, so that the following polls do not start another within the
            // period.
            keptAlive = now;
            Spawn(App().GetEngine().GetMainLoop(), KeepAlive(peer), "the second player's keep-alive");
        }
        return false;
    });
    if (!found) throw std::runtime_error("the second player waited in vain for " + std::string(what));
}

bool PeerLoopback::PeerReceived(const std::string& packet) const {
    return std::find(peerPackets.begin(), peerPackets.end(), packet) != peerPackets.end();
}

}  // namespace quorvel
