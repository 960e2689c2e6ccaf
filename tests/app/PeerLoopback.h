#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "LobbyLoopback.h"

namespace quorvel {

class GameConnection;

// Two players on one map of the stand-in, each on a connection of its own: the app, and a second game connection
// the test drives packet by packet through the same client connection class over loopback TLS (signed in with
// another account, its character made and taken into the world before the app's).
class PeerLoopback : public LobbyLoopback {
protected:
    ~PeerLoopback() override;

    // The second player, named `name`, in the world; its id. It connects first, so that the app's connection is
    // the stand-in's newest, the one the waits look at.
    std::int32_t EnterPeer(const std::string& name);
    // Sends from the second player.
    void PeerSend(const std::string& packet);
    // Keeps the second connection going (a keep-alive fetches what the stand-in queued for it) until a packet
    // it received matches; throws after HeadlessApp's bound.
    void AwaitPeer(const std::function<bool(const std::string&)>& wanted, std::string_view what);
    bool PeerReceived(const std::string& packet) const;

    std::shared_ptr<GameConnection> peer;
    std::int32_t peerAccount = 0;
    std::vector<std::string> peerPackets;
    // A waiting second player sends a keep-alive this often in real time.
    static constexpr std::chrono::milliseconds KeepalivePeriod{100};
    std::chrono::steady_clock::time_point keptAlive;
};

}  // namespace quorvel
