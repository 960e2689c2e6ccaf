#include "net/WebSocketFrames.h"

#include <wslay/wslay.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <stdexcept>

#include "platform/core/Crypto.h"

namespace quorvel {
namespace {

bool IsDataOpcode(std::uint8_t opcode) {
    return opcode == WSLAY_CONTINUATION_FRAME || opcode == WSLAY_TEXT_FRAME || opcode == WSLAY_BINARY_FRAME;
}

// The statuses a peer may put in a close frame (RFC 6455, 7.4); any other is a protocol error, answered by wslay.
bool IsValidCloseStatus(std::uint16_t status) {
    return (status >= 1000 && status <= 1011 && status != 1004 && status != 1005 && status != 1006) ||
           (status >= 3000 && status <= 4999);
}

// A frame header's length, from its second byte: the extended payload length and the masking key follow it.
std::size_t HeaderLength(std::uint8_t second) {
    const std::uint8_t length = second & 0x7F;
    return 2 + (length == 126 ? 2 : 0) + (length == 127 ? 8 : 0) + ((second & 0x80) != 0 ? 4 : 0);
}

int GenerateMask(std::uint8_t* buffer, std::size_t length) {
    Crypto::RandomBytes(std::span<std::uint8_t>(buffer, length));
    return 0;
}

}  // namespace

struct WebSocketFrames::Callbacks {
    static WebSocketFrames& Self(void* user) { return *static_cast<WebSocketFrames*>(user); }

    static ssize_t Read(wslay_event_context_ptr context, std::uint8_t* buffer, std::size_t length, int, void* user) {
        auto& self = Self(user);
        if (self.inbound_.empty()) {
            wslay_event_set_error(context, WSLAY_ERR_WOULDBLOCK);
            return -1;
        }
        const std::size_t count = std::min(length, self.inbound_.size());
        std::copy_n(self.inbound_.begin(), count, buffer);
        self.inbound_ = self.inbound_.subspan(count);
        return static_cast<ssize_t>(count);
    }

    static ssize_t Write(wslay_event_context_ptr, const std::uint8_t* data, std::size_t length, int, void* user) {
        auto& outbound = Self(user).outbound_;
        outbound.insert(outbound.end(), data, data + length);
        return static_cast<ssize_t>(length);
    }

    static int Mask(wslay_event_context_ptr, std::uint8_t* buffer, std::size_t length, void* user) {
        Self(user).TakeMask(buffer, length);
        return 0;
    }

    static void FrameStart(wslay_event_context_ptr, const wslay_event_on_frame_recv_start_arg* arg, void* user) {
        auto& self = Self(user);
        self.frameIsData_ = IsDataOpcode(arg->opcode);
        self.frameIsClose_ = arg->opcode == WSLAY_CONNECTION_CLOSE;
        self.frameFin_ = arg->fin != 0;
        if (self.frameIsData_) {
            // Checked on what each frame announces, before any of its payload is taken.
            self.messageBytes_ =
                (arg->opcode == WSLAY_CONTINUATION_FRAME ? self.messageBytes_ : 0) + arg->payload_length;
            if (self.messageBytes_ > WebSocket::MaxMessageBytes) self.Refuse(WSLAY_CODE_MESSAGE_TOO_BIG);
        }
        if (self.frameIsClose_) self.closePayload_.clear();
        if (arg->opcode == WSLAY_TEXT_FRAME) self.messageType_ = WebSocket::MessageType::Text;
        if (arg->opcode == WSLAY_BINARY_FRAME) self.messageType_ = WebSocket::MessageType::Binary;
    }

    static void FrameChunk(wslay_event_context_ptr, const wslay_event_on_frame_recv_chunk_arg* arg, void* user) {
        auto& self = Self(user);
        if (self.refused_) return;
        if (self.frameIsClose_) {
            // At most 125 bytes: a control frame.
            self.closePayload_.insert(self.closePayload_.end(), arg->data, arg->data + arg->data_length);
            return;
        }
        if (!self.frameIsData_ || arg->data_length == 0) return;
        self.AppendData(arg->data, arg->data_length, false);
    }

    static void FrameEnd(wslay_event_context_ptr, void* user) {
        auto& self = Self(user);
        if (self.refused_) return;
        if (self.frameIsClose_) {
            self.AnswerClose();
            return;
        }
        if (!self.frameIsData_ || !self.frameFin_) return;
        self.AppendData(nullptr, 0, true);
    }

    static void Message(wslay_event_context_ptr, const wslay_event_on_msg_recv_arg* arg, void* user) {
        auto& self = Self(user);
        if (self.refused_ || arg->opcode != WSLAY_CONNECTION_CLOSE) return;
        self.closeReceived_ = true;
        if (arg->status_code != 0) self.closeStatus_ = arg->status_code;
        if (arg->msg_length > 2) {
            self.closeDescription_.assign(reinterpret_cast<const char*>(arg->msg) + 2, arg->msg_length - 2);
        }
    }
};

WebSocketFrames::WebSocketFrames() {
    wslay_event_callbacks callbacks{};
    callbacks.recv_callback = &Callbacks::Read;
    callbacks.send_callback = &Callbacks::Write;
    callbacks.genmask_callback = &Callbacks::Mask;
    callbacks.on_frame_recv_start_callback = &Callbacks::FrameStart;
    callbacks.on_frame_recv_chunk_callback = &Callbacks::FrameChunk;
    callbacks.on_frame_recv_end_callback = &Callbacks::FrameEnd;
    callbacks.on_msg_recv_callback = &Callbacks::Message;
    if (wslay_event_context_client_init(&context_, &callbacks, this) != 0) throw std::bad_alloc();
    // Data arrives as it comes, not buffered per message: the reader bounds what it keeps, and the start of each
    // frame bounds the message (wslay would check single frames only).
    wslay_event_config_set_no_buffering(context_, 1);
}

WebSocketFrames::~WebSocketFrames() {
    wslay_event_context_free(context_);
}

std::optional<std::uint16_t> WebSocketFrames::Receive(std::span<const std::uint8_t> bytes,
                                                      std::span<std::uint8_t> into) {
    delivered_.reset();
    if (stopped_ || closeReceived_) return std::nullopt;
    // Only when nothing waits, so that nothing overtakes older data.
    if (runsTaken_ == runs_.size()) into_ = into;
    const auto fault = Walk(bytes);
    into_ = {};
    return fault;
}

std::optional<std::uint16_t> WebSocketFrames::Walk(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        if (frameLeft_ == 0) {
            const auto header = TakeHeader(bytes);
            if (header.empty()) return std::nullopt;
            if (!StartFrame(header)) return Stop();
            std::optional<std::uint16_t> fault;
            if (frameHeld_) {
                Hold(header);
            } else if (frameToWslay_) {
                fault = Feed(header);
            } else if (frameLeft_ == 0) {
                fault = TakePlainPayload({});
            }
            if (fault || closeReceived_) return fault;
            continue;
        }
        const auto piece = bytes.first(static_cast<std::size_t>(std::min<std::uint64_t>(frameLeft_, bytes.size())));
        bytes = bytes.subspan(piece.size());
        frameLeft_ -= piece.size();
        std::optional<std::uint16_t> fault;
        if (frameHeld_) {
            Hold(piece);
            if (frameLeft_ == 0) fault = Feed(std::span(held_).first(std::exchange(heldBytes_, 0)));
        } else {
            fault = frameToWslay_ ? Feed(piece) : TakePlainPayload(piece);
        }
        if (fault || closeReceived_) return fault;
    }
    return std::nullopt;
}

// The next frame's header once it is whole, taken from `bytes`; a part of it waits in held_ for the next read.
std::span<const std::uint8_t> WebSocketFrames::TakeHeader(std::span<const std::uint8_t>& bytes) {
    if (heldBytes_ == 0 && bytes.size() >= 2 && bytes.size() >= HeaderLength(bytes[1])) {
        const auto header = bytes.first(HeaderLength(bytes[1]));
        bytes = bytes.subspan(header.size());
        return header;
    }
    for (;;) {
        const std::size_t length = heldBytes_ < 2 ? 2 : HeaderLength(held_[1]);
        if (heldBytes_ == length) break;
        if (bytes.empty()) return {};
        const std::size_t count = std::min(length - heldBytes_, bytes.size());
        std::copy_n(bytes.begin(), count, held_.begin() + static_cast<std::ptrdiff_t>(heldBytes_));
        heldBytes_ += count;
        bytes = bytes.subspan(count);
    }
    return std::span(held_).first(std::exchange(heldBytes_, 0));
}

// A whole, unmasked text or binary frame with no reserved bit, outside a fragmented message and within the
// message limit, is plain: its payload is taken here. A header wslay's frame layer would refuse (a fragmented or
// oversized control frame, a length not in its shortest form or past 63 bits) is refused here as its event layer
// refuses the other faults, by the close naming it; false then. Anything else is wslay's to check and deliver.
bool WebSocketFrames::StartFrame(std::span<const std::uint8_t> header) {
    const std::uint8_t opcode = header[0] & 0x0F;
    const bool fin = (header[0] & 0x80) != 0;
    const std::uint8_t length7 = header[1] & 0x7F;
    std::uint64_t length = length7;
    if (length7 >= 126) {
        length = 0;
        for (std::size_t at = 2; at < (length7 == 126 ? 4 : 10); ++at) length = length << 8 | header[at];
    }
    const bool shortest = length7 < 126 || length > (length7 == 126 ? 125 : 0xFFFF);
    if (!shortest || length >> 63 != 0 || ((opcode & 0x08) != 0 && (length7 > 125 || !fin))) {
        Refuse(WSLAY_CODE_PROTOCOL_ERROR);
        return false;
    }
    const bool plain = fin && (header[0] & 0x70) == 0 && (header[1] & 0x80) == 0 && !fragmented_ &&
                       (opcode == WSLAY_TEXT_FRAME || opcode == WSLAY_BINARY_FRAME) &&
                       length <= WebSocket::MaxMessageBytes;
    frameToWslay_ = !plain;
    frameHeld_ = (opcode & 0x08) != 0 && length > 0;
    frameLeft_ = length;
    if (plain) {
        messageType_ = opcode == WSLAY_TEXT_FRAME ? WebSocket::MessageType::Text : WebSocket::MessageType::Binary;
        utf8_ = {};
    } else if (IsDataOpcode(opcode)) {
        // What wslay does not refuse: a message's first frame, or one of its continuations.
        fragmented_ = !fin;
    }
    return true;
}

// A header may already be where it is held, when it was split between reads.
void WebSocketFrames::Hold(std::span<const std::uint8_t> bytes) {
    std::memmove(held_.data() + heldBytes_, bytes.data(), bytes.size());
    heldBytes_ += bytes.size();
}

// Text is checked as wslay checks it, and refused with 1007 once a byte cannot follow or the frame ends inside a
// character; none of a refused piece is delivered.
std::optional<std::uint16_t> WebSocketFrames::TakePlainPayload(std::span<const std::uint8_t> payload) {
    if (messageType_ == WebSocket::MessageType::Text && (!utf8_.Take(payload) || (frameLeft_ == 0 && utf8_.due != 0))) {
        Refuse(WSLAY_CODE_INVALID_FRAME_PAYLOAD_DATA);
        return Stop();
    }
    AppendData(payload.data(), payload.size(), frameLeft_ == 0);
    return std::nullopt;
}

// Hands wslay bytes of a frame that is its own; a fault is returned as Receive returns it.
std::optional<std::uint16_t> WebSocketFrames::Feed(std::span<const std::uint8_t> bytes) {
    inbound_ = bytes;
    const int received = wslay_event_recv(context_);
    inbound_ = {};
    // Our callbacks never fail, and the headers wslay's frame layer refuses never reach it.
    if (received == WSLAY_ERR_CALLBACK_FAILURE) throw std::logic_error("wslay refused a frame header walked as sound.");
    if (received != 0) throw std::bad_alloc();
    if (closeReceived_ || wslay_event_get_read_enabled(context_) != 0) return std::nullopt;
    // wslay or a callback refused a frame and queued the close naming why (1002, 1007, 1009).
    return Stop();
}

// A refused frame's close is framed, and nothing more is read or framed.
std::optional<std::uint16_t> WebSocketFrames::Stop() {
    if (!Frame()) throw std::bad_alloc();
    stopped_ = true;
    return wslay_event_get_status_code_sent(context_);
}

// Strict UTF-8 (RFC 3629: no overlong form, surrogate or code point past U+10FFFF), the rule wslay applies.
bool WebSocketFrames::Utf8Check::Take(std::span<const std::uint8_t> bytes) {
    constexpr std::uint64_t HighBits = 0x8080808080808080;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (due == 0) {
            // Mostly ASCII: eight bytes at a time.
            std::uint64_t word = 0;
            while (bytes.size() - at >= sizeof word) {
                std::memcpy(&word, bytes.data() + at, sizeof word);
                if ((word & HighBits) != 0) break;
                at += sizeof word;
            }
            if (at == bytes.size()) break;
            const std::uint8_t lead = bytes[at++];
            if (lead < 0x80) continue;
            if (lead < 0xC2 || lead > 0xF4) return false;
            due = lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
            low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
            continue;
        }
        const std::uint8_t next = bytes[at++];
        if (next < low || next > high) return false;
        --due;
        low = 0x80;
        high = 0xBF;
    }
    return true;
}

void WebSocketFrames::TakeMask(std::uint8_t* buffer, std::size_t length) {
    if (length > masks_.size()) {
        GenerateMask(buffer, length);
        return;
    }
    if (masks_.size() - masksTaken_ < length) {
        Crypto::RandomBytes(masks_);
        masksTaken_ = 0;
    }
    std::copy_n(masks_.begin() + static_cast<std::ptrdiff_t>(masksTaken_), length, buffer);
    masksTaken_ += length;
}

void WebSocketFrames::AppendData(const std::uint8_t* bytes, std::size_t count, bool end) {
    if (!into_.empty()) {
        if (!delivered_) {
            delivered_.emplace();
            delivered_->type = messageType_;
        }
        const std::size_t fits = std::min(count, into_.size() - delivered_->count);
        std::copy_n(bytes, fits, into_.begin() + static_cast<std::ptrdiff_t>(delivered_->count));
        delivered_->count += fits;
        count -= fits;
        bytes += fits;
        if (count == 0 && end) delivered_->endOfMessage = true;
        // Its message ended, or it is full and the rest waits in the runs. A full one stays open for the end of
        // its message, which may come with no bytes.
        if (delivered_->endOfMessage || count > 0) into_ = {};
        if (count == 0) return;
    }
    if (runs_.size() == runsTaken_ || runs_.back().end) runs_.push_back({messageType_, 0, false});
    auto& run = runs_.back();
    data_.insert(data_.end(), bytes, bytes + count);
    run.bytes += count;
    run.end = end;
}

std::optional<WebSocket::ReceiveResult> WebSocketFrames::TakeData(std::span<std::uint8_t> buffer) {
    if (runsTaken_ == runs_.size()) return std::nullopt;
    const auto& run = runs_[runsTaken_];
    WebSocket::ReceiveResult result;
    result.type = run.type;
    result.count = std::min(buffer.size(), run.bytes - runTaken_);
    std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(dataTaken_), result.count, buffer.begin());
    dataTaken_ += result.count;
    runTaken_ += result.count;
    if (runTaken_ == run.bytes) {
        result.endOfMessage = run.end;
        runTaken_ = 0;
        if (++runsTaken_ == runs_.size()) {
            runs_.clear();
            runsTaken_ = 0;
            data_.clear();
            dataTaken_ = 0;
        }
    }
    return result;
}

bool WebSocketFrames::QueueMessage(std::span<const std::uint8_t> message, WebSocket::MessageType type) {
    const wslay_event_msg queued{
        static_cast<std::uint8_t>(type == WebSocket::MessageType::Text ? WSLAY_TEXT_FRAME : WSLAY_BINARY_FRAME),
        message.data(), message.size()};
    return wslay_event_queue_msg(context_, &queued) == 0;
}

bool WebSocketFrames::QueuePing() {
    static constexpr std::uint8_t NoPayload = 0;
    const wslay_event_msg ping{WSLAY_PING, &NoPayload, 0};
    return wslay_event_queue_msg(context_, &ping) == 0;
}

bool WebSocketFrames::QueueClose(std::uint16_t status, const std::string& description) {
    const int queued = wslay_event_queue_close(
        context_, status, reinterpret_cast<const std::uint8_t*>(description.data()), description.size());
    return queued == 0 || queued == WSLAY_ERR_NO_MORE_MSG;
}

bool WebSocketFrames::Frame() {
    return stopped_ || wslay_event_send(context_) == 0;
}

bool WebSocketFrames::WantsToWrite() const {
    return wslay_event_want_write(context_) != 0 || !outbound_.empty();
}

bool WebSocketFrames::CloseSent() const {
    return wslay_event_get_close_sent(context_) != 0;
}

// The peer's whole close frame is in; wslay would next queue an answer repeating the peer's status and reason.
// Ours goes first, so wslay's is dropped: the peer's status (1000 when it gave none) and no description. A
// status the peer may not send is left to wslay, which answers it as a protocol error.
void WebSocketFrames::AnswerClose() {
    if (closePayload_.size() == 1) {
        // A body, when there is one, starts with a two-byte status.
        Refuse(WSLAY_CODE_PROTOCOL_ERROR);
        return;
    }
    std::uint16_t status = 1000;
    if (closePayload_.size() >= 2) {
        status = static_cast<std::uint16_t>(closePayload_[0] << 8 | closePayload_[1]);
        if (!IsValidCloseStatus(status)) return;
    }
    // Refused only when our own close is already queued or sent, which then is the answer.
    wslay_event_queue_close(context_, status, nullptr, 0);
}

// A fault wslay lets through, found in one of its callbacks: our close goes first (wslay's own, should it find
// something too, is then refused), and nothing more is read or delivered.
void WebSocketFrames::Refuse(std::uint16_t status) {
    refused_ = true;
    wslay_event_queue_close(context_, status, nullptr, 0);
    wslay_event_shutdown_read(context_);
}

}  // namespace quorvel
