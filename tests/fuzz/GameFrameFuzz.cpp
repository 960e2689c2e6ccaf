// Fuzz target: DecodeGameFrame on arbitrary bytes, with the frame length taken from the input's first byte so
// that frames with bytes beyond their length are covered too. A decoded text must be well-formed UTF-8.
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "net/GameProtocol.h"
#include "platform/core/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> encoded(data + 1, size - 1);
    const std::size_t length = data[0] & 1 ? encoded.size() : encoded.size() * data[0] / 255;
    static std::string text;
    try {
        quorvel::GameProtocol::DecodeGameFrame(encoded, length, text);
        // Whatever the bytes, the text is well-formed UTF-8 (malformed input was replaced).
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        const auto size = static_cast<std::int32_t>(text.size());
        for (std::int32_t i = 0; i < size;) {
            UChar32 c;
            U8_NEXT(bytes, i, size, c);
            if (c <= 0) std::abort();
        }
    } catch (const quorvel::InvalidDataError&) {
    }
    return 0;
}
