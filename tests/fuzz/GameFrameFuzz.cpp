// Fuzz target: DecodeGameFrame on arbitrary bytes, with the frame length taken from the input's first byte so
// that frames with bytes beyond their length are covered too. A decoded text must be well-formed UTF-8, the
// length reported in UTF-16 units must be the text's, and a broken frame must leave the reused text empty.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "net/GameConnection.h"
#include "net/GameProtocol.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A frame of the largest packet, after the byte that chooses its length.
    return quorvel::fuzz::Setup(argc, argv, quorvel::GameConnection::MaxPacketBytes + 1);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> encoded(data + 1, size - 1);
    const std::size_t length = data[0] & 1 ? encoded.size() : encoded.size() * data[0] / 255;
    static std::string text;
    std::size_t units = 0;
    bool valid = true;
    try {
        units = quorvel::GameProtocol::DecodeGameFrame(encoded, length, text);
    } catch (const quorvel::InvalidDataError&) {
        valid = false;
    }
    if (!valid && !text.empty()) std::abort();
    if (!valid) return 0;
    if (units != quorvel::Text::Utf16Length(text)) std::abort();
    // Whatever the bytes, the text is well-formed UTF-8 (malformed input was replaced).
    if (!quorvel::fuzz::EveryCodePoint(text, [](UChar32 c) { return c != 0; })) std::abort();
    return 0;
}
