// Fuzz target: the client's WebSocket framing on arbitrary bytes from the peer, fed in pieces of one size (set by
// the first byte) as reads would split them. Nothing may escape. A fault is answered by a close frame naming it
// (1002, 1007 or 1009) as the last bytes written, and nothing is taken after it; no message grows past
// MaxMessageBytes; every whole text message is well-formed UTF-8; the peer's close is answered with its own status,
// or 1000 when it gave none. A second reader on the same pieces has its first data put straight into its buffer:
// it must take exactly the same messages. A third reader takes the bytes in one read: wherever the reads end, the
// same messages end, the same fault or close comes and the same frames are written back.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "net/WebSocketFrames.h"

namespace {

using quorvel::WebSocket;
using quorvel::WebSocketFrames;
using quorvel::fuzz::Require;

// The status of the masked two-byte close frame that ends `bytes`, or 0 when they do not end with one.
std::uint16_t ClosingStatus(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < 8) return 0;
    const auto* frame = bytes.data() + bytes.size() - 8;
    if (frame[0] != 0x88 || frame[1] != 0x82) return 0;
    return static_cast<std::uint16_t>((frame[6] ^ frame[2]) << 8 | (frame[7] ^ frame[3]));
}

// Everything one reader took: the bytes, and where each message ended, with its type.
struct Taken {
    std::vector<std::uint8_t> bytes;
    std::vector<std::pair<std::size_t, WebSocket::MessageType>> ends;
    std::uint64_t messageBytes = 0;

    void Add(const WebSocket::ReceiveResult& data, const std::vector<std::uint8_t>& buffer) {
        bytes.insert(bytes.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(data.count));
        messageBytes += data.count;
        Require(messageBytes <= WebSocket::MaxMessageBytes);
        if (!data.endOfMessage) return;
        if (data.type == WebSocket::MessageType::Text) {
            const auto* start = bytes.data() + (bytes.size() - messageBytes);
            Require(quorvel::fuzz::WellFormedUtf8(
                std::string_view(reinterpret_cast<const char*>(start), static_cast<std::size_t>(messageBytes))));
        }
        ends.emplace_back(bytes.size(), data.type);
        messageBytes = 0;
    }
    void Drain(WebSocketFrames& frames, std::vector<std::uint8_t>& buffer) {
        while (const auto data = frames.TakeData(buffer)) Add(*data, buffer);
    }
    // The whole messages only: how much of a refused one came first depends on where the reads ended.
    void DropUnfinished() {
        bytes.resize(ends.empty() ? 0 : ends.back().first);
        messageBytes = 0;
    }
    bool operator==(const Taken&) const = default;
};

// The frames a client wrote (pongs and a close, all below 126 bytes), as opcode and unmasked payload, appended to
// `frames`; the bytes are used up.
void Unmask(std::vector<std::uint8_t>& bytes, std::vector<std::vector<std::uint8_t>>& frames) {
    for (std::size_t at = 0; at < bytes.size();) {
        Require(bytes.size() - at >= 6 && (bytes[at + 1] & 0x80) != 0 && (bytes[at + 1] & 0x7F) < 126);
        const std::size_t length = bytes[at + 1] & 0x7F;
        Require(bytes.size() - at - 6 >= length);
        std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(bytes[at] & 0x0F)};
        for (std::size_t i = 0; i < length; ++i) frame.push_back(bytes[at + 6 + i] ^ bytes[at + 2 + i % 4]);
        frames.push_back(std::move(frame));
        at += 6 + length;
    }
    bytes.clear();
}

// How a reader's stream ended, besides what it took, and the frames it wrote back.
struct Ending {
    std::optional<std::uint16_t> fault;
    bool closeReceived = false;
    std::optional<std::uint16_t> closeStatus;
    std::string closeDescription;
    std::vector<std::vector<std::uint8_t>> written;

    void End(WebSocketFrames& frames) {
        Unmask(frames.Outbound(), written);
        closeReceived = frames.CloseReceived();
        closeStatus = frames.CloseStatus();
        closeDescription = frames.CloseDescription();
    }
    // The same end, and the same frames written, but that wslay puts a close ahead of the pongs still queued,
    // which it then drops: the stream taken in one read may have fewer pongs written.
    bool SameAs(const Ending& oneRead) const {
        const auto sameEnd = [&] {
            return fault == oneRead.fault && closeReceived == oneRead.closeReceived &&
                   closeStatus == oneRead.closeStatus && closeDescription == oneRead.closeDescription;
        };
        const bool closes = !written.empty() && written.back()[0] == 0x8;
        if (!closes) return sameEnd() && written == oneRead.written;
        if (oneRead.written.empty() || oneRead.written.back() != written.back()) return false;
        return sameEnd() && oneRead.written.size() <= written.size() &&
               std::equal(oneRead.written.begin(), oneRead.written.end() - 1, written.begin());
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Long streams of frames; a message at its size limit is the unit tests' case.
    return quorvel::fuzz::Setup(argc, argv, 1024 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t piece = std::size_t{data[0]} + 1;
    const std::span<const std::uint8_t> stream(data + 1, size - 1);

    WebSocketFrames frames;
    WebSocketFrames direct;
    std::vector<std::uint8_t> buffer(piece);
    std::vector<std::uint8_t> into(piece);
    Taken taken;
    Taken takenDirect;
    Ending ending;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const auto bytes = stream.subspan(at, std::min(piece, stream.size() - at));
        const auto fault = frames.Receive(bytes);
        Require(direct.Receive(bytes, into) == fault);
        if (const auto delivered = direct.TakeDelivered()) takenDirect.Add(*delivered, into);
        taken.Drain(frames, buffer);
        takenDirect.Drain(direct, buffer);
        Require(taken == takenDirect);
        if (fault) {
            Require(*fault == 1002 || *fault == 1007 || *fault == 1009);
            Require(frames.Frame() && ClosingStatus(frames.Outbound()) == *fault);
            Require(!frames.Receive(stream.subspan(at)) && !frames.TakeData(buffer));
            ending.fault = fault;
            break;
        }
        Require(frames.Frame() && direct.Frame());
        Require(frames.CloseReceived() == direct.CloseReceived());
        if (frames.CloseReceived()) {
            Require(ClosingStatus(frames.Outbound()) == frames.CloseStatus().value_or(1000));
            break;
        }
        direct.Outbound().clear();
        Unmask(frames.Outbound(), ending.written);
    }
    ending.End(frames);

    WebSocketFrames whole;
    Taken takenWhole;
    Ending wholeEnding;
    wholeEnding.fault = whole.Receive(stream);
    takenWhole.Drain(whole, buffer);
    Require(whole.Frame());
    wholeEnding.End(whole);
    if (ending.fault) {
        taken.DropUnfinished();
        takenWhole.DropUnfinished();
    }
    Require(taken == takenWhole && ending.SameAs(wholeEnding));
    return 0;
}
