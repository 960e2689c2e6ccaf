#include "net/GameProtocol.h"

#include <unicode/utf8.h>

#include <array>
#include <cstring>
#include <stdexcept>

#include "platform/core/Errors.h"
#include "platform/core/Text.h"

namespace quorvel::GameProtocol {
namespace {

// Packed data byte -> its two characters (the high code's first, in the low byte), with InvalidPair set when
// either code is one that may not occur: one lookup per data byte.
constexpr std::uint32_t InvalidPair = 1u << 16;
constexpr std::array<std::uint32_t, 256> PackedPairs = [] {
    std::array<std::uint32_t, 256> pairs{};
    for (std::size_t b = 0; b < pairs.size(); ++b) {
        const std::uint32_t high = CompressedAlphabet[b >> 4];
        const std::uint32_t low = CompressedAlphabet[b & 0x0F];
        pairs[b] = high | low << 8 | (high == 0 || low == 0 ? InvalidPair : 0);
    }
    return pairs;
}();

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

// Rewrites `text` from `from` on with every maximal ill-formed subsequence replaced by U+FFFD, through a
// per-thread scratch string so that the steady state allocates nothing.
void ReplaceInvalidUtf8(std::string& text, std::size_t from) {
    thread_local std::string scratch;
    scratch.clear();
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data() + from);
    const auto length = static_cast<std::int32_t>(text.size() - from);
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) {
            scratch += "\xEF\xBF\xBD";
        } else {
            scratch.append(text, from + static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
        }
    }
    text.resize(from);
    text += scratch;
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

std::size_t AppendGameFrame(std::span<const std::uint8_t> encoded, std::size_t length, std::string& text) {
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
    std::uint32_t pairBits = 0;
    std::uint8_t highBits = 0;
    const std::size_t start = text.size();
    text.resize(start + total);
    {
        char* out = text.data() + start;
        for (std::size_t p = 0; p < length;) {
            const std::uint8_t header = in[p++];
            const std::size_t count = header & ChunkCountMask;
            if (header & PackedChunk) {
                const std::uint8_t* data = in + p;
                for (std::size_t j = 0; j < count / 2; ++j) {
                    const std::uint32_t pair = PackedPairs[data[j]];
                    pairBits |= pair;
                    out[0] = static_cast<char>(pair & 0xFF);
                    out[1] = static_cast<char>(pair >> 8 & 0xFF);
                    out += 2;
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
    if (sawZero || (pairBits & InvalidPair)) {
        text.resize(start);
        InvalidFrame();
    }
    // The alphabet is ASCII, so only raw characters can make the text non-ASCII; ASCII text needs no second look.
    if (!(highBits & 0x80)) return total;
    if (!IsValidUtf8(std::string_view(text).substr(start))) ReplaceInvalidUtf8(text, start);
    return Text::Utf16Length(std::string_view(text).substr(start));
}

std::size_t DecodeGameFrame(std::span<const std::uint8_t> encoded, std::size_t length, std::string& text) {
    text.clear();
    return AppendGameFrame(encoded, length, text);
}

std::string DecodeGameFrame(std::span<const std::uint8_t> encoded, std::size_t length) {
    std::string text;
    DecodeGameFrame(encoded, length, text);
    return text;
}

}  // namespace quorvel::GameProtocol
