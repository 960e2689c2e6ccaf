// Fuzz target: the client's WebSocket framing on arbitrary bytes from the peer, fed in pieces of one size (set by
// the first byte) as reads would split them. Nothing may escape. A fault is answered by a close frame naming it
// (1002, 1007 or 1009) as the last bytes written, and nothing is taken after it; no message grows past
// MaxMessageBytes; the peer's close is answered with its own status, or 1000 when it gave none. A second reader
// on the same pieces has its first data put straight into its buffer: it must take exactly the same messages.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "net/WebSocketFrames.h"

namespace {

using quorvel::WebSocket;
using quorvel::WebSocketFrames;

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
        if (messageBytes > WebSocket::MaxMessageBytes) std::abort();
        if (!data.endOfMessage) return;
        ends.emplace_back(bytes.size(), data.type);
        messageBytes = 0;
    }
    void Drain(WebSocketFrames& frames, std::vector<std::uint8_t>& buffer) {
        while (const auto data = frames.TakeData(buffer)) Add(*data, buffer);
    }
    bool operator==(const Taken&) const = default;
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
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const auto bytes = stream.subspan(at, std::min(piece, stream.size() - at));
        const auto fault = frames.Receive(bytes);
        if (direct.Receive(bytes, into) != fault) std::abort();
        if (const auto delivered = direct.TakeDelivered()) takenDirect.Add(*delivered, into);
        taken.Drain(frames, buffer);
        takenDirect.Drain(direct, buffer);
        if (!(taken == takenDirect)) std::abort();
        if (fault) {
            if (*fault != 1002 && *fault != 1007 && *fault != 1009) std::abort();
            if (!frames.Frame() || ClosingStatus(frames.Outbound()) != *fault) std::abort();
            if (frames.Receive(stream.subspan(at)) || frames.TakeData(buffer)) std::abort();
            return 0;
        }
        if (!frames.Frame() || !direct.Frame()) std::abort();
        if (frames.CloseReceived() != direct.CloseReceived()) std::abort();
        if (frames.CloseReceived()) {
            if (ClosingStatus(frames.Outbound()) != frames.CloseStatus().value_or(1000)) std::abort();
            return 0;
        }
        frames.Outbound().clear();
        direct.Outbound().clear();
    }
    return 0;
}
