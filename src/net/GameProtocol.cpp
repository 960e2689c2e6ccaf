/*
 * Builds client frames, decodes single server frames, and measures or repairs UTF-8 text.
 * EncodeGameFrame transforms the bytes itself, while DecodeGameFrame leaves the unpacking to the
 * chunk decoder and accepts its result only when the whole input was used. Utf16Units and
 * ReplaceMalformedUtf8 both step through text with ICU's U8_NEXT: the first gives up with -1 at a
 * malformed sequence, the second writes a replacement for it and goes on.
 */
#include "net/GameProtocol.h"

#include <unicode/utf8.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "net/GameFrameChunks.h"
#include "platform/core/Errors.h"

namespace quorvel::GameProtocol {

std::vector<std::uint8_t> EncodeGameFrame(std::string_view packet, int key) {
    std::vector<std::uint8_t> frame(packet.size() + 1);
    if (!packet.empty()) std::memcpy(frame.data(), packet.data(), packet.size());
    // The end byte goes in before the transform, so it is transformed like the rest of the frame.
    frame.back() = PacketEnd;
    if (key == PreSessionKey) {
        for (auto& b : frame) b = static_cast<std::uint8_t>(b + PreSessionAddend);
        return frame;
    }
    const auto bits = static_cast<std::uint32_t>(key);
    // Bits 6 and 7 of the key choose the transform; k, the amount added or subtracted modulo 256,
    // comes from the low byte. Key 100 gives mode 1 (subtract), key 200 gives mode 3 (mask, then
    // subtract).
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

std::size_t DecodeGameFrame(std::span<const std::uint8_t> encoded, std::size_t length, std::string& text) {
    if (length > encoded.size()) throw std::invalid_argument("DecodeGameFrame: length beyond the bytes given");
    text.resize(Chunks::OutputRoom(length));
    const std::uint8_t* in = encoded.data();
    const auto run = Chunks::DecodeChunks<false>(in, in + length, text.data());
    const auto size = static_cast<std::size_t>(run.out - text.data());
    // A decoder that stopped before the end counts as a broken frame too. The text is cleared
    // before the throw because the caller's string already holds partial output.
    if (run.broken || run.next != in + length || Chunks::HasZero(text.data(), size)) {
        text.clear();
        throw InvalidDataError(std::string(InvalidFrameMessage));
    }
    text.resize(size);
    return Chunks::FinishText(text, 0, run.nonAscii);
}

std::string DecodeGameFrame(std::span<const std::uint8_t> encoded, std::size_t length) {
    std::string text;
    DecodeGameFrame(encoded, length, text);
    return text;
}

std::int64_t Chunks::Utf16Units(const char* text, std::size_t size) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text);
    const auto length = static_cast<std::int32_t>(size);
    // Starts from one unit per byte and takes off the surplus of each longer character.
    std::int64_t units = length;
    for (std::int32_t i = 0; i < length;) {
        // Chat text is mostly ASCII: eight bytes at a time up to the next byte outside it; the last bytes of a text
        // of eight or more as the end of its last eight, without those already looked at.
        if (length >= 8) {
            std::uint64_t word;
            // With length 10 and i = 5 the word is loaded from byte 2, and the shift drops the 24
            // bits of bytes 2 to 4. The zeros shifted in look like ASCII, so they cannot report a
            // hit past the end.
            const std::int32_t at = std::min(i, length - 8);
            std::memcpy(&word, bytes + at, 8);
            const int seen = 8 * (i - at);
            word = std::endian::native == std::endian::little ? word >> seen : word << seen;
            const std::uint64_t high = word & 0x8080808080808080u;
            if (high == 0) {
                i += 8;
                continue;
            }
            i += (std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high)) / 8;
        } else if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        // Accented letters, two bytes and one unit, are the most common.
        if (bytes[i] >= 0xC2 && bytes[i] <= 0xDF && i + 1 < length && (bytes[i + 1] & 0xC0) == 0x80) {
            i += 2;
            --units;
            continue;
        }
        const std::int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return -1;
        // A three-byte character is one unit, so 2 comes off; a four-byte one is a surrogate pair,
        // so 4 - 2 = 2 comes off.
        units -= (i - start) - U16_LENGTH(c);
    }
    return units;
}

std::string Chunks::ReplaceMalformedUtf8(std::string_view text) {
    std::string out;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        const std::int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        // U8_NEXT has already moved i past the malformed sequence, so the loop advances here too.
        if (c < 0) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
        }
    }
    return out;
}

}  // namespace quorvel::GameProtocol
