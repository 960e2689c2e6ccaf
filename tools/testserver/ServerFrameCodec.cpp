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

struct Chunk {
    std::size_t count;
    bool packed;
};

void AppendChunk(std::vector<std::uint8_t>& out, std::string_view characters, bool packed) {
    const std::size_t count = characters.size();
    out.push_back(static_cast<std::uint8_t>((packed ? PackedChunk : 0) | count));
    if (packed) {
        for (std::size_t j = 0; j < count; j += 2) {
            const int high = PackedCodes[static_cast<std::uint8_t>(characters[j])];
            const int low = j + 1 < count ? PackedCodes[static_cast<std::uint8_t>(characters[j + 1])] : 0;
            out.push_back(static_cast<std::uint8_t>(high << 4 | low));
        }
    } else {
        for (const char c : characters) out.push_back(RawDataBytes[static_cast<std::uint8_t>(c)]);
    }
}

// Each chunk as long as it may be, a new one wherever packable and other characters change (never packed when
// `raw`).
std::vector<Chunk> GreedyChunks(std::string_view text, bool raw) {
    std::vector<Chunk> chunks;
    for (std::size_t i = 0; i < text.size();) {
        const bool packed = !raw && Packable(text[i]);
        const std::size_t limit = packed ? MaxPackedCharacters : MaxChunkCharacters;
        std::size_t count = 1;
        while (count < limit && i + count < text.size() && (raw || Packable(text[i + count]) == packed)) ++count;
        chunks.push_back({count, packed});
        i += count;
    }
    return chunks;
}

// The chunks of the fewest bytes, and of those the fewest chunks: best[i] is the cheapest way to write the first
// i characters, made from best[j] and one chunk of the characters j to i. A packed chunk costs 1 + ceil(m / 2)
// bytes for m characters, a raw one 1 + m, so a short packed run inside raw text only pays when it saves more
// than the raw header that follows it.
std::vector<Chunk> SmallestChunks(std::string_view text) {
    struct Cost {
        std::size_t bytes;
        std::size_t chunks;
        std::size_t from;
        bool packed;
    };
    const std::size_t n = text.size();
    std::vector<Cost> best(n + 1, Cost{SIZE_MAX, SIZE_MAX, 0, false});
    best[0] = {0, 0, 0, false};
    for (std::size_t i = 1; i <= n; ++i) {
        const auto take = [&](std::size_t j, std::size_t data, bool packed) {
            const Cost made{best[j].bytes + 1 + data, best[j].chunks + 1, j, packed};
            if (made.bytes < best[i].bytes || (made.bytes == best[i].bytes && made.chunks < best[i].chunks)) {
                best[i] = made;
            }
        };
        for (std::size_t m = 1; m <= std::min<std::size_t>(i, MaxChunkCharacters); ++m) take(i - m, m, false);
        for (std::size_t m = 1; m <= std::min<std::size_t>(i, MaxPackedCharacters) && Packable(text[i - m]); ++m) {
            take(i - m, (m + 1) / 2, true);
        }
    }
    std::vector<Chunk> chunks;
    for (std::size_t i = n; i > 0; i = best[i].from) chunks.push_back({i - best[i].from, best[i].packed});
    std::reverse(chunks.begin(), chunks.end());
    return chunks;
}

}  // namespace

void AppendServerFrame(std::vector<std::uint8_t>& out, std::string_view text, Chunking chunking) {
    if (text.find('\0') != std::string_view::npos) throw std::invalid_argument("a frame cannot carry NUL");
    const auto chunks =
        chunking == Chunking::Smallest ? SmallestChunks(text) : GreedyChunks(text, chunking == Chunking::Raw);
    std::size_t at = 0;
    for (const auto& chunk : chunks) {
        AppendChunk(out, text.substr(at, chunk.count), chunk.packed);
        at += chunk.count;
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
