/*
 * Encodes sample texts with EncodeServerFrame and checks the frames in three ways: the client's
 * decoder must give the text back, the default chunking must match sizes worked out by hand, and
 * short texts are compared with an exhaustive search. A frame is a run of chunks, each led by a
 * byte that holds a character count and a packed flag. Packing halves the characters' cost but
 * takes a limited set, so extra headers must be weighed against saved bytes.
 */
#include "testserver/ServerFrameCodec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "net/GameCodecConstants.h"
#include "net/GameProtocol.h"

namespace quorvel::testserver {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The chunk headers of a frame, walked as the client walks them.
std::size_t ChunkCount(const Bytes& frame) {
    std::size_t chunks = 0;
    for (std::size_t at = 0; at < frame.size(); ++chunks) {
        const std::size_t count = frame[at] & GameProtocol::ChunkCountMask;
        // Skips the header and its payload to land on the next header. An odd packed character
        // still takes a whole byte: a count of 3 moves 1 + 2 bytes when packed, 1 + 3 when raw.
        at += 1 + ((frame[at] & GameProtocol::PackedChunk) ? (count + 1) / 2 : count);
    }
    return chunks;
}

// The last three texts are longer than the 126 characters a packed chunk holds. The literal before
// "ces" is closed early because the hex escape would otherwise take the c and e as further digits.
const std::string Texts[] = {
    "",
    "a",
    "7",
    "mv 3 2043 42 17 10",
    "su 1 123456 3 2043 240 12 240 1 1 0 0 -1 1250 0",
    "ivn 1 3.1012.5.0.0.1 4.2071.1.0.0.3 7.1024.99.0.0.0",
    "say 1 123456 0 Bonjour \xC3\xA0 tous, qui vient au donjon ce soir ?",
    "spk 1 123456 5 Lyrael Anyone up for the raid tonight? We need a healer and two more.",
    "in 1 Yrsa - 123456 45 67 2 0 1 3 0 12 -1 0|0|0 Family^of^the^North",
    "msgi 0 Vous avez re\xC3\xA7u 12 pi\xC3\xA8" "ces d'or.",
    "x 1 y 22 z 333 w 4444 v 55555 u",
    std::string(127, ' '),
    std::string(300, '5') + "a" + std::string(253, '-'),
    std::string(400, 'q') + " 12 " + std::string(129, 'r'),
};

TEST(ServerFrameCodec, EveryChunkingReadsBackThroughTheClientsDecoder) {
    std::string decoded;
    for (const auto& text : Texts) {
        for (const auto chunking : {Chunking::Smallest, Chunking::Alternating, Chunking::Raw}) {
            const Bytes frame = EncodeServerFrame(text, chunking);
            GameProtocol::DecodeGameFrame(frame, frame.size(), decoded);
            EXPECT_EQ(decoded, text) << static_cast<int>(chunking);
            EXPECT_EQ(std::count(frame.begin(), frame.end(), GameProtocol::FrameEnd), 0) << text;
        }
    }
}

TEST(ServerFrameCodec, SmallestIsNeverLargerThanEitherGreedyChunking) {
    for (const auto& text : Texts) {
        const auto smallest = EncodeServerFrame(text, Chunking::Smallest);
        const auto alternating = EncodeServerFrame(text, Chunking::Alternating);
        EXPECT_LE(smallest.size(), alternating.size()) << text;
        EXPECT_LE(smallest.size(), EncodeServerFrame(text, Chunking::Raw).size()) << text;
        // Fewer bytes may need more chunks, so the counts are compared at equal size alone: "a
        // 1234 b" is 8 bytes in three chunks but 9 as one raw chunk.
        if (smallest.size() == alternating.size()) {
            EXPECT_LE(ChunkCount(smallest), ChunkCount(alternating)) << text;
        }
    }
}

struct SizeCase {
    std::string text;
    std::size_t bytes;
    std::size_t chunks;
};

class SmallestSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(SmallestSizes, AreTheFewestBytesThenTheFewestChunks) {
    const Bytes frame = EncodeServerFrame(GetParam().text);
    EXPECT_EQ(frame.size(), GetParam().bytes);
    EXPECT_EQ(ChunkCount(frame), GetParam().chunks);
}

// Worked out by hand: packed m characters cost 1 + ceil(m / 2) bytes, raw ones 1 + m.
INSTANTIATE_TEST_SUITE_P(
    ByHand, SmallestSizes,
    testing::Values(SizeCase{"", 0, 0}, SizeCase{"a", 2, 1}, SizeCase{"12", 2, 1},
                    SizeCase{"a b", 4, 1},                 // greedy: three chunks, six bytes
                    SizeCase{"a 12 b", 7, 1},              // packing the middle also costs 7: fewer chunks win
                    SizeCase{"a 123 b", 8, 1},             // likewise
                    SizeCase{"a 1234 b", 8, 3},            // packing the middle saves a byte
                    SizeCase{"mv 3 2043 42 17 10", 12, 2},  // "mv" raw, the rest packed
                    SizeCase{"caf\xC3\xA9 42", 9, 1},
                    SizeCase{std::string(126, ' '), 64, 1}, SizeCase{std::string(127, ' '), 66, 2},
                    SizeCase{std::string(128, 'a'), 130, 2}, SizeCase{std::string(254, 'a'), 256, 2}));

// Every text of up to nine letters, spaces and digits beside the fewest bytes and chunks found by trying every
// first chunk (the 126 and 127 character caps are the hand cases' business).
TEST(ServerFrameCodec, SmallestMatchesEveryCuttingOfShortTexts) {
    constexpr char Letters[] = {'a', ' ', '1'};
    for (std::size_t length = 1; length <= 9; ++length) {
        std::size_t combinations = 1;
        for (std::size_t i = 0; i < length; ++i) combinations *= 3;
        for (std::size_t c = 0; c < combinations; ++c) {
            std::string text;
            // Reads c as a base-3 number, lowest digit first, so each c gives a different text:
            // with length 2, c = 5 has the digits 2 and 1, which spell "1 ".
            for (std::size_t rest = c, i = 0; i < length; ++i, rest /= 3) text += Letters[rest % 3];
            // fewest[i]: the fewest bytes, then chunks, for the characters from i on
            std::vector<std::pair<std::size_t, std::size_t>> fewest(length + 1, {SIZE_MAX, SIZE_MAX});
            fewest[length] = {0, 0};
            // Works from the end so that the entry for what follows a chunk is final before it is
            // used.
            for (std::size_t i = length; i-- > 0;) {
                for (std::size_t m = 1; i + m <= length; ++m) {
                    const auto& after = fewest[i + m];
                    fewest[i] = std::min(fewest[i], {after.first + 1 + m, after.second + 1});
                    // A chunk can be packed when no 'a' lies in it; a search without a match
                    // returns npos, which passes too. For "1 " one packed chunk costs 1 + 3 / 2 =
                    // 2 bytes against 3 raw.
                    if (text.find('a', i) >= i + m) {
                        fewest[i] = std::min(fewest[i], {after.first + 1 + (m + 1) / 2, after.second + 1});
                    }
                }
            }
            const Bytes frame = EncodeServerFrame(text);
            EXPECT_EQ(frame.size(), fewest[0].first) << '"' << text << '"';
            EXPECT_EQ(ChunkCount(frame), fewest[0].second) << '"' << text << '"';
        }
    }
}

TEST(ServerFrameCodec, RefusesNul) {
    for (const auto chunking : {Chunking::Smallest, Chunking::Alternating, Chunking::Raw}) {
        // The explicit length keeps what follows the NUL; a plain literal would end at "a" and
        // leave nothing to refuse.
        EXPECT_THROW(EncodeServerFrame(std::string("a\0b", 3), chunking), std::invalid_argument);
    }
}

}  // namespace
}  // namespace quorvel::testserver
