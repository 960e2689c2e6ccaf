// Fuzz target: the receive loop's frame assembly. The input is cut into reads of sizes drawn from its first
// bytes, every complete frame is decoded, and the assembler's promises are checked.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "net/GameFrameAssembler.h"
#include "net/GameProtocol.h"
#include "platform/core/Errors.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Many frames of the 64-byte limit used here, across many reads.
    return quorvel::fuzz::Setup(argc, argv, 65536);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    constexpr std::size_t MaxFrame = 64;
    const std::uint8_t splitSeed = data[0];
    std::span<const std::uint8_t> stream(data + 1, size - 1);
    quorvel::GameFrameAssembler assembler(MaxFrame);
    std::string text;
    std::size_t read = 0;
    while (!stream.empty()) {
        const std::size_t piece = std::min<std::size_t>(stream.size(), 1 + (splitSeed * (read + 7)) % 97);
        const bool going = assembler.Feed(stream.first(piece), [&](std::span<const std::uint8_t> frame) {
            if (frame.empty() || frame.size() > MaxFrame) std::abort();
            if (std::find(frame.begin(), frame.end(), 0xFF) != frame.end()) std::abort();
            try {
                quorvel::GameProtocol::DecodeGameFrame(frame, frame.size(), text);
            } catch (const quorvel::InvalidDataError&) {
                return false;
            }
            return true;
        });
        if (!going) break;
        if (assembler.PendingBytes() > MaxFrame) std::abort();
        stream = stream.subspan(piece);
        ++read;
    }
    return 0;
}
