// Fuzz target: the receive loop's frame decoder. The input is cut into reads of sizes drawn from its first byte
// and fed to the decoder; what it queues must be exactly what cutting the whole stream at its frame ends and
// decoding each frame byte by byte gives, up to the first broken or oversized frame, and it must stop exactly
// there. The first byte also picks small reads and frames, or reads and frames long enough for the decoder's
// unchecked stretch inside a read.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "net/GameCodecConstants.h"
#include "net/GameFrameDecoder.h"
#include "platform/core/Text.h"

namespace {

using namespace quorvel::GameProtocol;

// A frame's packet decoded the plain way, a character at a time, with malformed UTF-8 made U+FFFD; nothing when
// the frame is broken.
std::optional<std::string> PlainDecode(std::span<const std::uint8_t> frame) {
    std::string characters;
    for (std::size_t at = 0; at < frame.size();) {
        const std::uint8_t header = frame[at++];
        const std::size_t count = header & ChunkCountMask;
        const bool packed = header & PackedChunk;
        const std::size_t size = packed ? (count + 1) / 2 : count;
        if (count == 0 || frame.size() - at < size) return std::nullopt;
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint8_t b = packed ? frame[at + k / 2] : frame[at + k];
            characters +=
                static_cast<char>(packed ? CompressedAlphabet[k % 2 == 0 ? b >> 4 : b & 0x0F] : RawByteMap[b]);
        }
        at += size;
    }
    if (characters.find('\0') != std::string::npos) return std::nullopt;
    return quorvel::Text::ToUtf8(quorvel::Text::ToUtf16(characters));
}

struct Expected {
    std::vector<std::string> packets;
    std::vector<std::int64_t> units;
    bool stops = false;
};

Expected Reference(std::span<const std::uint8_t> stream, std::size_t maxFrame) {
    Expected expected;
    for (auto at = stream.begin(); at != stream.end();) {
        const auto end = std::find(at, stream.end(), quorvel::GameProtocol::FrameEnd);
        const auto size = static_cast<std::size_t>(end - at);
        if (size > maxFrame) {
            expected.stops = true;
            break;
        }
        if (end == stream.end()) break;  // the last frame still waits for its end
        if (size > 0) {
            const auto text = PlainDecode(std::span(at, end));
            if (!text) {
                expected.stops = true;
                break;
            }
            expected.units.push_back(static_cast<std::int64_t>(quorvel::Text::ToUtf16(*text).size()));
            expected.packets.push_back(*text);
        }
        at = end + 1;
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Many frames of either limit used here, across many reads.
    return quorvel::fuzz::Setup(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t splitSeed = data[0];
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    const bool large = splitSeed & 1;
    const std::size_t maxFrame = large ? 4096 : 64;
    const std::size_t longestRead = large ? 4096 : 97;
    const Expected expected = Reference(stream, maxFrame);

    quorvel::GameFrameDecoder decoder(maxFrame);
    quorvel::PacketBatch batch;
    bool going = true;
    std::size_t read = 0;
    for (auto rest = stream; going && !rest.empty(); ++read) {
        const std::size_t piece = std::min<std::size_t>(rest.size(), 1 + (splitSeed * (read + 7) * 31) % longestRead);
        going = decoder.Feed(rest.first(piece), batch, {INT64_MAX, INT64_MAX});
        if (decoder.PendingBytes() > maxFrame) std::abort();
        rest = rest.subspan(piece);
    }
    if (going == expected.stops || batch.entries.size() != expected.packets.size()) std::abort();
    std::size_t from = 0;
    for (std::size_t i = 0; i < batch.entries.size(); ++i) {
        const auto& entry = batch.entries[i];
        if (std::string(batch.text.data() + from, entry.end - from) != expected.packets[i]) std::abort();
        if (entry.units != expected.units[i]) std::abort();
        from = entry.end;
    }
    if (batch.text.size() != from) std::abort();
    return 0;
}
