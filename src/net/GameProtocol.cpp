#include "net/GameProtocol.h"

#include <unicode/utf8.h>

#include <cstring>
#include <stdexcept>

#include "platform/core/Errors.h"

namespace quorvel::GameProtocol {
namespace {

[[noreturn]] void InvalidFrame() {
    throw InvalidDataError(std::string(InvalidFrameMessage));
}

bool IsValidUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

// Rewrites `text` with every maximal ill-formed subsequence replaced by U+FFFD. Uses a per-thread scratch
// string swapped with the output, so that the steady state allocates nothing.
void ReplaceInvalidUtf8(std::string& text) {
    thread_local std::string scratch;
    scratch.clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            scratch += "\xEF\xBF\xBD";
        } else {
            scratch.append(text, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
        }
    }
    text.swap(scratch);
}

}  // namespace

std::vector<std::uint8_t> EncodeGameFrame(std::string_view packet, int key) {
    std::vector<std::uint8_t> frame(packet.size() + 1);
    if (!packet.empty()) std::memcpy(frame.data(), packet.data(), packet.size());
    frame.back() = PacketEnd;
    if (key == PreSessionKey) {
        for (auto& b : frame) b = static_cast<std::uint8_t>(b + PreSessionAddend);
        return frame;
    }
    const auto bits = static_cast<std::uint32_t>(key);
    const auto mode = (bits >> 6) & 3;
    const auto k = static_cast<std::uint8_t>(bits + SessionKeyOffset);
    switch (mode) {
        case 0:
            for (auto& b : frame) b = static_cast<std::uint8_t>(b + k);
            break;
        case 1:
            for (auto& b : frame) b = static_cast<std::uint8_t>(b - k);
            break;
        case 2:
            for (auto& b : frame) b = static_cast<std::uint8_t>((b ^ SessionMask) + k);
            break;
        default:
            for (auto& b : frame) b = static_cast<std::uint8_t>((b ^ SessionMask) - k);
            break;
    }
    return frame;
}

void DecodeGameFrame(std::span<const std::uint8_t> encoded, std::size_t length, std::string& text) {
    if (length > encoded.size()) throw std::invalid_argument("DecodeGameFrame: length beyond the bytes given");
    const std::uint8_t* in = encoded.data();

    // First pass over the chunk headers only: structure and output size.
    std::size_t total = 0;
    for (std::size_t p = 0; p < length;) {
        const std::uint8_t header = in[p++];
        const std::size_t count = header & ChunkCountMask;
        if (count == 0) InvalidFrame();
        const std::size_t size = (header & PackedChunk) ? (count + 1) / 2 : count;
        if (length - p < size) InvalidFrame();
        p += size;
        total += count;
    }

    bool sawZero = false;
    std::uint8_t highBits = 0;
    text.resize(total);
    {
        char* out = text.data();
        for (std::size_t p = 0; p < length;) {
            const std::uint8_t header = in[p++];
            const std::size_t count = header & ChunkCountMask;
            if (header & PackedChunk) {
                const std::uint8_t* data = in + p;
                for (std::size_t j = 0; j < count / 2; ++j) {
                    const std::uint8_t high = CompressedAlphabet[data[j] >> 4];
                    const std::uint8_t low = CompressedAlphabet[data[j] & 0x0F];
                    sawZero |= (high == 0) | (low == 0);
                    *out++ = static_cast<char>(high);
                    *out++ = static_cast<char>(low);
                }
                if (count & 1) {
                    const std::uint8_t last = CompressedAlphabet[data[count / 2] >> 4];
                    sawZero |= last == 0;
                    *out++ = static_cast<char>(last);
                }
                p += (count + 1) / 2;
            } else {
                for (std::size_t i = 0; i < count; ++i) {
                    const std::uint8_t c = RawByteMap[in[p + i]];
                    sawZero |= c == 0;
                    highBits |= c;
                    *out++ = static_cast<char>(c);
                }
                p += count;
            }
        }
    }
    if (sawZero) {
        text.clear();
        InvalidFrame();
    }
    // The alphabet is ASCII, so only raw characters can make the text non-ASCII.
    if ((highBits & 0x80) && !IsValidUtf8(text)) ReplaceInvalidUtf8(text);
}

std::string DecodeGameFrame(std::span<const std::uint8_t> encoded, std::size_t length) {
    std::string text;
    DecodeGameFrame(encoded, length, text);
    return text;
}

}  // namespace quorvel::GameProtocol
