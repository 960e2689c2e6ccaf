// Fuzz target: the receive loop's frame decoder. The input is cut into reads of sizes drawn from its first byte
// and fed to the decoder; what it queues must be exactly what cutting the whole stream at its frame ends and
// decoding each frame gives, up to the first broken or oversized frame, and it must stop exactly there.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "net/GameFrameDecoder.h"
#include "net/GameProtocol.h"
#include "platform/core/Errors.h"

namespace {

constexpr std::size_t MaxFrame = 64;

struct Expected {
    std::vector<std::string> packets;
    std::vector<std::int64_t> units;
    bool stops = false;
};

Expected Reference(std::span<const std::uint8_t> stream) {
    Expected expected;
    for (auto at = stream.begin(); at != stream.end();) {
        const auto end = std::find(at, stream.end(), quorvel::GameProtocol::FrameEnd);
        const auto size = static_cast<std::size_t>(end - at);
        if (size > MaxFrame) {
            expected.stops = true;
            break;
        }
        if (end == stream.end()) break;  // the last frame still waits for its end
        if (size > 0) {
            std::string text;
            try {
                expected.units.push_back(static_cast<std::int64_t>(
                    quorvel::GameProtocol::DecodeGameFrame(std::span(at, end), size, text)));
            } catch (const quorvel::InvalidDataError&) {
                expected.stops = true;
                break;
            }
            expected.packets.push_back(text);
        }
        at = end + 1;
    }
    return expected;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Many frames of the 64-byte limit used here, across many reads.
    return quorvel::fuzz::Setup(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint8_t splitSeed = data[0];
    const std::span<const std::uint8_t> stream(data + 1, size - 1);
    const Expected expected = Reference(stream);

    quorvel::GameFrameDecoder decoder(MaxFrame);
    quorvel::PacketBatch batch;
    bool going = true;
    std::size_t read = 0;
    for (auto rest = stream; going && !rest.empty(); ++read) {
        const std::size_t piece = std::min<std::size_t>(rest.size(), 1 + (splitSeed * (read + 7)) % 97);
        going = decoder.Feed(rest.first(piece), batch, {INT64_MAX, INT64_MAX});
        if (decoder.PendingBytes() > MaxFrame) std::abort();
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
