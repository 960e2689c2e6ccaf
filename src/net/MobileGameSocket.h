#pragma once

#include <memory>
#include <string_view>

#include "net/WebSocket.h"
#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace quorvel {

class MobileTransport;
struct NetAddress;

// Opens the secure WebSockets of the login exchange and the game connection: TCP, TLS with the backend host's
// pin check, and the HTTP/1.1 upgrade written and read here, so the pinning covers game traffic as it does the
// backend's HTTPS. Only wss addresses on the backend host are accepted.
class MobileGameSocket {
public:
    static constexpr std::string_view AcceptSuffix = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    static constexpr std::size_t MaxUpgradeReplyBytes = 8192;
    static constexpr double KeepAliveSeconds = 30.0;

    static constexpr std::string_view InvalidAddressMessage = "The game connection address is invalid.";
    static constexpr std::string_view ConnectFailedMessage = "Could not connect securely to the game server.";
    static constexpr std::string_view RejectedMessage = "The game server rejected the WebSocket upgrade.";

    // Throws WebSocketError with one of the messages above (the cause nested for a failed connection), or
    // OperationCancelled when `cancellation` fires first.
    static Task<std::unique_ptr<WebSocket>> Connect(MobileTransport& transport, std::string_view address,
                                                    CancellationToken cancellation,
                                                    double keepAliveSeconds = KeepAliveSeconds);

    // Writes the upgrade request on `stream` and reads the reply one byte per read, so nothing after its blank
    // line is taken from the stream. Throws WebSocketError(RejectedMessage) for a refused upgrade. Instantiated
    // for the TLS stream only (net/ internal).
    template <class Stream>
    static Task<void> Upgrade(Stream& stream, const NetAddress& address, CancellationToken cancellation);

    // `response`: status line and headers through the blank line.
    static bool ValidUpgrade(std::string_view response, std::string_view key);
    // Some comma-separated element of `value`, trimmed, equals `expected` ignoring ASCII case.
    static bool ContainsToken(std::string_view value, std::string_view expected);
};

}  // namespace quorvel
