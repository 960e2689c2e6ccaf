#include "testserver/ServerFrameCodec.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>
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

// The chunks of the fewest bytes, and of those the fewest chunks. best[i] is the cheapest way to write the first
// i characters: best[j] and one chunk of the characters j to i, for the cheapest j in reach. A raw chunk of m
// characters costs 1 + m bytes, so the cheapest raw start has the least best[j].bytes - j among the last 127; a
// packed one costs 1 + ceil(m / 2), so among the starts of one parity the least 2 * best[j].bytes - j wins, within
// the last 126 characters and the run of packable ones. Each window keeps its minimum with a monotone queue, so
// the cost is linear in the text. A short packed run inside raw text thus only pays when it saves more than the
// raw header that follows it.
struct Cost {
    std::size_t bytes;
    std::size_t chunks;
};

class CheapestStart {
public:
    void Clear() { starts_.clear(); }
    void Add(std::size_t j, std::ptrdiff_t key, std::size_t chunks) {
        while (!starts_.empty() && !Less(starts_.back(), key, chunks)) starts_.pop_back();
        starts_.push_back({key, chunks, j});
    }
    // The cheapest start from `first` on, if any.
    std::optional<std::size_t> From(std::size_t first) {
        while (!starts_.empty() && starts_.front().j < first) starts_.pop_front();
        if (starts_.empty()) return std::nullopt;
        return starts_.front().j;
    }

private:
    struct Start {
        std::ptrdiff_t key;
        std::size_t chunks;
        std::size_t j;
    };
    static bool Less(const Start& a, std::ptrdiff_t key, std::size_t chunks) {
        return a.key < key || (a.key == key && a.chunks < chunks);
    }
    std::deque<Start> starts_;
};

std::vector<Chunk> SmallestChunks(std::string_view text) {
    const std::size_t n = text.size();
    std::vector<Cost> best(n + 1);
    std::vector<Chunk> last(n + 1);  // the chunk that ends at i in best[i]
    CheapestStart raw, packed[2];
    std::size_t packableFrom = 0;  // where the run of packable characters that ends at i begins
    for (std::size_t i = 1; i <= n; ++i) {
        const std::size_t j = i - 1;
        const auto at = static_cast<std::ptrdiff_t>(j);
        raw.Add(j, static_cast<std::ptrdiff_t>(best[j].bytes) - at, best[j].chunks);
        if (Packable(text[j])) {
            packed[j % 2].Add(j, 2 * static_cast<std::ptrdiff_t>(best[j].bytes) - at, best[j].chunks);
        } else {
            packed[0].Clear();
            packed[1].Clear();
            packableFrom = i;
        }
        best[i] = {SIZE_MAX, SIZE_MAX};
        const auto take = [&](std::optional<std::size_t> from, bool isPacked) {
            if (!from) return;
            const std::size_t m = i - *from;
            const Cost made{best[*from].bytes + 1 + (isPacked ? (m + 1) / 2 : m), best[*from].chunks + 1};
            if (made.bytes < best[i].bytes || (made.bytes == best[i].bytes && made.chunks < best[i].chunks)) {
                best[i] = made;
                last[i] = {m, isPacked};
            }
        };
        take(raw.From(i > MaxChunkCharacters ? i - MaxChunkCharacters : 0), false);
        const std::size_t packedFrom = std::max(packableFrom, i > MaxPackedCharacters ? i - MaxPackedCharacters : 0);
        take(packed[0].From(packedFrom), true);
        take(packed[1].From(packedFrom), true);
    }
    std::vector<Chunk> chunks;
    for (std::size_t i = n; i > 0; i -= last[i].count) chunks.push_back(last[i]);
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
