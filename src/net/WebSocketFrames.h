#pragma once

// For net/ only: the client side of RFC 6455 framing, without any I/O.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "net/WebSocket.h"

struct wslay_event_context;

namespace quorvel {

// wslay's event layer driven by hand: the bytes read from the peer go in; message data, the peer's close and the
// bytes to write come out. It masks what it sends, answers pings and the peer's close, and refuses what breaks the
// protocol with the close frame RFC 6455 names for it. Its owner does the reading and writing and serialises the
// calls. The frame headers are walked here first: a whole unfragmented text or binary frame, as servers send
// nearly all of theirs, has its payload taken straight from the bytes read, and wslay sees only the other frames,
// each from its first byte to its last, so that it always starts on a frame of its own.
class WebSocketFrames {
public:
    WebSocketFrames();
    ~WebSocketFrames();
    WebSocketFrames(const WebSocketFrames&) = delete;
    WebSocketFrames& operator=(const WebSocketFrames&) = delete;

    // Takes bytes read from the peer. For a protocol fault in them, the close frame naming it (status 1002, 1007
    // or 1009) is framed into Outbound and that status is returned: the owner writes what is pending and drops
    // the line, and nothing more is read or framed. Throws std::bad_alloc when wslay runs out of memory.
    // When no message data waits, the first that comes goes straight to the start of `into`, as far as it fits
    // and never of two messages, saving a copy; TakeDelivered then tells what went there, and the rest waits for
    // TakeData.
    std::optional<std::uint16_t> Receive(std::span<const std::uint8_t> bytes, std::span<std::uint8_t> into = {});
    // What the last Receive put into its `into`, once; nothing when it put nothing there.
    std::optional<WebSocket::ReceiveResult> TakeDelivered() { return std::exchange(delivered_, std::nullopt); }

    // Queue a message, a ping or our close (false when nothing more may be sent, or the description is too
    // long); Frame puts what is queued into Outbound (false when wslay fails).
    bool QueueMessage(std::span<const std::uint8_t> message, WebSocket::MessageType type);
    bool QueuePing();
    bool QueueClose(std::uint16_t status, const std::string& description);
    bool Frame();
    // Something is queued or framed that has not gone to the owner yet.
    bool WantsToWrite() const;

    // The bytes framed and not yet taken by the owner.
    std::vector<std::uint8_t>& Outbound() { return outbound_; }
    // A protocol fault ended the framing: only what Outbound holds still goes out.
    bool Stopped() const { return stopped_; }
    bool CloseSent() const;

    // Moves up to buffer.size() bytes of the oldest received message data to the start of `buffer`, never of two
    // messages (a message's end may come with no bytes); nothing when no data waits.
    std::optional<WebSocket::ReceiveResult> TakeData(std::span<std::uint8_t> buffer);
    // The peer's close, once it came whole (its answer is then queued: the peer's status, 1000 when it gave none,
    // without a description).
    bool CloseReceived() const { return closeReceived_; }
    std::optional<std::uint16_t> CloseStatus() const { return closeStatus_; }
    const std::string& CloseDescription() const { return closeDescription_; }

private:
    struct Callbacks;
    std::optional<std::uint16_t> Walk(std::span<const std::uint8_t> bytes);
    std::span<const std::uint8_t> TakeHeader(std::span<const std::uint8_t>& bytes);
    bool StartFrame(std::span<const std::uint8_t> header);
    std::optional<std::uint16_t> TakePlainPayload(std::span<const std::uint8_t> payload);
    std::optional<std::uint16_t> Feed(std::span<const std::uint8_t> bytes);
    std::optional<std::uint16_t> Stop();
    void AnswerClose();
    void Refuse(std::uint16_t status);

    wslay_event_context* context_ = nullptr;
    std::span<const std::uint8_t> inbound_;
    // Masking keys come from the cryptographic random source many at a time, each used once.
    std::array<std::uint8_t, 256> masks_{};
    std::size_t masksTaken_ = masks_.size();
    std::vector<std::uint8_t> outbound_;
    bool stopped_ = false;

    // Where the walk over the peer's frames is: a header split between reads waits in held_; then frameLeft_
    // payload bytes of the current frame are still to come, for wslay or taken here. A control frame goes to wslay
    // whole, as it checks a close's reason per piece: it waits in held_ until then.
    void Hold(std::span<const std::uint8_t> bytes);
    std::array<std::uint8_t, 14 + 125> held_{};
    std::size_t heldBytes_ = 0;
    std::uint64_t frameLeft_ = 0;
    bool frameToWslay_ = false;
    bool frameHeld_ = false;
    bool fragmented_ = false;  // wslay has a message whose last frame is still to come
    // The UTF-8 check of a plain text frame's payload: continuation bytes still due, the next one's range.
    struct Utf8Check {
        bool Take(std::span<const std::uint8_t> bytes);  // false at the first byte that cannot come next
        std::uint8_t due = 0;
        std::uint8_t low = 0x80;
        std::uint8_t high = 0xBF;
    };
    Utf8Check utf8_;

    // Received data waits in one reused buffer, cut into runs of one message each; taking it all empties both
    // (keeping their room), so a steady stream allocates nothing.
    struct Run {
        WebSocket::MessageType type;
        std::size_t bytes;
        bool end;  // the run ends its message
    };
    void AppendData(const std::uint8_t* bytes, std::size_t count, bool end);
    void TakeMask(std::uint8_t* buffer, std::size_t length);
    std::span<std::uint8_t> into_;  // while Receive may still put data there
    std::optional<WebSocket::ReceiveResult> delivered_;
    std::vector<std::uint8_t> data_;
    std::size_t dataTaken_ = 0;
    std::vector<Run> runs_;
    std::size_t runsTaken_ = 0;
    std::size_t runTaken_ = 0;  // bytes of the oldest run already taken
    WebSocket::MessageType messageType_ = WebSocket::MessageType::Binary;
    bool frameIsData_ = false;
    bool frameIsClose_ = false;
    bool frameFin_ = false;
    std::uint64_t messageBytes_ = 0;  // announced so far by the frames of the current data message
    bool refused_ = false;
    std::vector<std::uint8_t> closePayload_;

    bool closeReceived_ = false;
    std::optional<std::uint16_t> closeStatus_;
    std::string closeDescription_;
};

}  // namespace quorvel
