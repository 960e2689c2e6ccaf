#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "net/GameProtocolLogin.h"
#include "net/LauncherApi.h"
#include "platform/async/Task.h"

namespace quorvel {

class MobileTransport;

// The connection to one game channel: a secure WebSocket carrying the three opening frames, then scrambled text
// packets. A receive loop on the network thread cuts the server's frames as they arrive, decodes them and queues
// the texts for the main thread. Send never
// throws; a failing or misbehaving server ends the connection quietly, which the main thread sees through Active
// and ServerEnded. One object serves one channel for its whole life. The operations the application uses are
// virtual so that its tests can stand in a recording connection.
class GameConnection {
public:
    static constexpr std::size_t MaxPacketBytes = 524288;
    static constexpr std::int64_t MaxQueuedPackets = 4096;
    static constexpr std::int64_t MaxQueuedCharacters = 4194304;
    static constexpr std::uint16_t PlayerLeft = 4000;
    // Decoded and published at a time: a whole TLS record, so that a record is cut into frames in one pass.
    static constexpr std::size_t ReceiveBufferBytes = 16384;
    static constexpr std::size_t ReceiveReadBytes = 65536;  // received at a time
    static constexpr double ConnectDeadlineSeconds = 15.0;
    static constexpr double SendDeadlineSeconds = 5.0;
    static constexpr double CloseDeadlineSeconds = 2.0;

    // `authority`: the backend host, with ":port" when it is not 443.
    GameConnection(MobileTransport& transport, std::string authority);
    virtual ~GameConnection();  // disposes
    GameConnection(const GameConnection&) = delete;
    GameConnection& operator=(const GameConnection&) = delete;

    // Opens "{endpoint}channels/{world}/{channel}" within 15 s, sends the session key (pre-session transform),
    // the ticket's user name and its token, and starts the receive loop. Fails with OperationCancelled (the
    // deadline, or Dispose meanwhile) or the WebSocket's errors.
    Task<void> Connect(LauncherApi::GameTicket ticket, int sessionKey, GameProtocol::Channel channel);
    // Sends `preceding` (when given) and `packet` back to back, nothing else between them, within 5 s. The packets
    // are handed to the network thread at the call, so sends leave in call order; the task only waits for the
    // result.
    // False when the connection is not open or the send failed; never throws for those.
    virtual Task<bool> Send(std::string packet, std::optional<std::string> preceding = std::nullopt);
    // As Send, for a caller that does not want the result: nothing is left on the calling thread to wait for it.
    virtual void SendDetached(std::string_view packet, std::optional<std::string_view> preceding = std::nullopt);
    // Takes the oldest received packet; false at once when none waits.
    virtual bool TryRead(std::string& packet);
    virtual bool Active() const;
    // The server closed the WebSocket with status 1000.
    virtual bool ServerEnded() const;
    virtual int ReceivedPackets() const;
    // Packets handed to Send while the connection was open (a preceding one included), and received packets not
    // read yet: what a test looks at to know that the network has settled.
    int SentPackets() const;
    int QueuedPackets() const;
    // Close status 4000 "leave_world" (while the socket is open), then Dispose.
    virtual Task<void> Leave();
    // Sends a close frame within 2 s, one close at a time; swallows socket, deadline and state failures.
    Task<void> CloseOutput(std::uint16_t status, std::string description);
    // Once only: ends the connection and drops the socket.
    virtual void Dispose();

    struct State;

private:
    MobileTransport& transport_;
    std::string authority_;
    std::shared_ptr<State> state_;
};

}  // namespace quorvel
