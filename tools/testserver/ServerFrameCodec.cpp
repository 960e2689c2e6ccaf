#include "testserver/ServerFrameCodec.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "net/GameCodecConstants.h"

namespace quorvel::testserver {
namespace {

using namespace quorvel::GameProtocol;

constexpr int MaxPackedCharacters = MaxChunkCharacters - 1;

constexpr std::array<std::int8_t, 256> PackedCodes = [] {
    std::array<std::int8_t, 256> codes{};
    codes.fill(-1);
    for (int code = 0; code < 16; ++code) {
        if (CompressedAlphabet[code] != 0) codes[CompressedAlphabet[code]] = static_cast<std::int8_t>(code);
    }
    return codes;
}();

constexpr std::array<std::uint8_t, 256> RawDataBytes = [] {
    std::array<std::uint8_t, 256> data{};
    for (int d = 0; d < 256; ++d) data[RawByteMap[d]] = static_cast<std::uint8_t>(d);
    return data;
}();

bool Packable(char c) {
    return PackedCodes[static_cast<std::uint8_t>(c)] >= 0;
}

}  // namespace

void AppendServerFrame(std::vector<std::uint8_t>& out, std::string_view text, Chunking chunking) {
    if (text.find('\0') != std::string_view::npos) throw std::invalid_argument("a frame cannot carry NUL");
    std::size_t i = 0;
    while (i < text.size()) {
        const bool packed = chunking == Chunking::Packed && Packable(text[i]);
        const std::size_t limit = packed ? MaxPackedCharacters : MaxChunkCharacters;
        std::size_t count = 1;
        while (count < limit && i + count < text.size() &&
               (chunking == Chunking::Raw || Packable(text[i + count]) == packed)) {
            ++count;
        }
        out.push_back(static_cast<std::uint8_t>((packed ? PackedChunk : 0) | count));
        if (packed) {
            for (std::size_t j = 0; j < count; j += 2) {
                const int high = PackedCodes[static_cast<std::uint8_t>(text[i + j])];
                const int low = j + 1 < count ? PackedCodes[static_cast<std::uint8_t>(text[i + j + 1])] : 0;
                out.push_back(static_cast<std::uint8_t>(high << 4 | low));
            }
        } else {
            for (std::size_t j = 0; j < count; ++j) out.push_back(RawDataBytes[static_cast<std::uint8_t>(text[i + j])]);
        }
        i += count;
    }
    out.push_back(FrameEnd);
}

std::vector<std::uint8_t> EncodeServerFrame(std::string_view text, Chunking chunking) {
    std::vector<std::uint8_t> frame;
    AppendServerFrame(frame, text, chunking);
    frame.pop_back();
    return frame;
}

std::string DecodeClientFrame(std::span<const std::uint8_t> frame, int key) {
    std::string text(frame.size(), '\0');
    const auto bits = static_cast<std::uint32_t>(key);
    const auto k = static_cast<std::uint8_t>(bits + SessionKeyOffset);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const std::uint8_t b = frame[i];
        std::uint8_t plain;
        if (key == PreSessionKey) {
            plain = static_cast<std::uint8_t>(b - PreSessionAddend);
        } else {
            switch ((bits >> 6) & 3) {
                case 0:
                    plain = static_cast<std::uint8_t>(b - k);
                    break;
                case 1:
                    plain = static_cast<std::uint8_t>(b + k);
                    break;
                case 2:
                    plain = static_cast<std::uint8_t>(static_cast<std::uint8_t>(b - k) ^ SessionMask);
                    break;
                default:
                    plain = static_cast<std::uint8_t>(static_cast<std::uint8_t>(b + k) ^ SessionMask);
                    break;
            }
        }
        text[i] = static_cast<char>(plain);
    }
    if (text.empty() || text.back() != static_cast<char>(PacketEnd)) {
        throw std::invalid_argument("client frame does not end in a newline");
    }
    text.pop_back();
    return text;
}

}  // namespace quorvel::testserver
