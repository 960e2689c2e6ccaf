#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace quorvel {

// A client WebSocket (RFC 6455) over an authenticated stream that has already been upgraded: client masking,
// fragmented messages, automatic pongs, a ping every keep-alive interval and the close handshake. Its work runs
// on the network thread; its operations may be awaited from any executor and resume there. One Receive at a
// time; sends are written whole and in order. A cancelled Receive or Send aborts the socket (as does
// destruction), so a message is never left half written with more to follow.
class WebSocket {
public:
    // A longer message is refused with close status 1009. The readers stream what they receive, so this only bounds
    // what a peer may announce: far above anything the servers send in one message.
    static constexpr std::uint64_t MaxMessageBytes = 16777216;

    enum class State { Open, CloseSent, CloseReceived, Closed, Aborted };
    enum class MessageType { Binary, Text, Close };

    struct ReceiveResult {
        MessageType type = MessageType::Binary;
        std::size_t count = 0;  // bytes placed at the start of the buffer
        bool endOfMessage = false;
        std::optional<std::uint16_t> closeStatus;  // Close: the peer's status, when it gave one
        std::string closeDescription;
    };

    struct Impl;
    explicit WebSocket(std::shared_ptr<Impl> impl);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    State GetState() const;

    // Up to buffer.size() bytes of the current message (never of two messages), or the peer's close. Throws
    // WebSocketError when the connection fails or the peer breaks the protocol (once the close frame naming the
    // fault, 1002, 1007 or 1009, has gone out; the message gives that status), OperationCancelled when
    // `cancellation` fires.
    Task<ReceiveResult> Receive(std::span<std::uint8_t> buffer, CancellationToken cancellation);
    // Sends one whole message and completes once it is written.
    Task<void> Send(std::span<const std::uint8_t> message, MessageType type, CancellationToken cancellation);
    // Sends whole messages back to back: they are queued together, so nothing sent meanwhile comes between them.
    // The caller keeps `messages` alive until the task completes.
    Task<void> SendAll(std::span<const std::span<const std::uint8_t>> messages, MessageType type,
                       CancellationToken cancellation);
    // Sends the close frame without waiting for the peer's. After the peer's close the answer has already gone
    // (the peer's status, 1000 when it gave none, without a description), and this does nothing.
    Task<void> CloseOutput(std::uint16_t status, std::string description, CancellationToken cancellation);
    // On the network thread, within one handler: the sends started while writes are held queue their messages,
    // and the release writes them all at once there and then, rather than after the work already waiting on the
    // thread, as a send's own write would.
    void HoldWrites();
    // While writes are held: queues whole messages for the release's write, with no task of their own; false when
    // nothing more may be sent.
    bool QueueHeld(std::span<const std::span<const std::uint8_t>> messages, MessageType type);
    // `deadline` cuts off the write of what QueueHeld queued, aborting the socket, as a send's own cancellation
    // does.
    void ReleaseWrites(CancellationToken deadline = {});
    // Drops the connection at once, without a close frame; pending operations fail.
    void Abort();

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace quorvel
