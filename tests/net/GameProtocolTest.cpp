/*
 * Checks the game connection's frame codec in both directions. EncodeGameFrame is compared with
 * bytes worked out by hand and with the test server's decoder; DecodeGameFrame with hand-made
 * frames, the codec tables and the test server's encoder. A frame to decode is a run of chunks: a
 * header byte whose top bit marks packed data and whose low seven bits count characters, then the
 * data. The decoder checks lengths, refuses characters that map to zero, repairs malformed UTF-8
 * and can report the text's UTF-16 length.
 */
#include "net/GameProtocol.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Errors.h"
#include "testserver/ServerFrameCodec.h"

namespace quorvel {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct EncodeCase {
    int key;
    Bytes expected;  // "a" then the newline, worked out by hand from the key's mode
};

class EncodeModes : public testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeModes, TransformsEveryByteByTheKeysMode) {
    EXPECT_EQ(GameProtocol::EncodeGameFrame("a", GetParam().key), GetParam().expected);
}

// The bytes fit an offset of the key's low byte plus 0x40, modulo 256. Key 5 adds 0x45, so 0x61
// becomes 0xA6 and the newline 0x0A becomes 0x4F; key 64 subtracts 0x80, so 0x61 becomes 0xE1.
// Keys -1 and 255 share a low byte but not a result, so the sign has to be tested before the key
// is cut to eight bits.
INSTANTIATE_TEST_SUITE_P(Keys, EncodeModes,
                         testing::Values(EncodeCase{-1, {0x8C, 0x35}},   // pre-session although bits 6, 7 set
                                         EncodeCase{0, {0xA1, 0x4A}},    // mode 0: add
                                         EncodeCase{64, {0xE1, 0x8A}},   // mode 1: subtract
                                         EncodeCase{128, {0x62, 0x89}},  // mode 2: mask, add
                                         EncodeCase{192, {0xA2, 0xC9}},  // mode 3: mask, subtract
                                         EncodeCase{255, {0x63, 0x8A}},  // mode 3 with a non-zero offset key
                                         EncodeCase{5, {0xA6, 0x4F}},
                                         EncodeCase{261, {0xA6, 0x4F}}));  // only the low byte counts

TEST(EncodeGameFrame, EmptyPacketIsOneTransformedNewline) {
    EXPECT_EQ(GameProtocol::EncodeGameFrame("", 0), (Bytes{0x4A}));
    EXPECT_EQ(GameProtocol::EncodeGameFrame({}, -1), (Bytes{0x35}));
}

TEST(EncodeGameFrame, TransformsEveryUtf8ByteOfNonAsciiText) {
    const std::string packet = "say \xC3\xA9t\xC3\xA9 \xE2\x82\xAC";  // "say été €"
    // One key from before the session and one from each mode, chosen by bits 6 and 7: 7 is mode 0,
    // 100 mode 1, 150 mode 2 and 230 mode 3.
    for (const int key : {-1, 7, 100, 150, 230}) {
        const Bytes frame = GameProtocol::EncodeGameFrame(packet, key);
        ASSERT_EQ(frame.size(), packet.size() + 1);
        EXPECT_EQ(testserver::DecodeClientFrame(frame, key), packet) << key;
    }
}

struct DecodeCase {
    const char* name;
    Bytes encoded;
    // How many of the encoded bytes belong to the frame. It may be smaller than encoded.size(),
    // and the decoder must not use bytes past it even where they exist.
    std::size_t length;
    const char* expected;  // nullptr: the frame is invalid
};

Bytes Repeat(std::uint8_t head, std::uint8_t byte, std::size_t count) {
    Bytes bytes{head};
    bytes.insert(bytes.end(), count, byte);
    return bytes;
}

// DecodeCase stores a bare pointer to its expected text, so these strings must outlive the cases
// and stay unmodified.
const std::string Spaces127(127, ' ');
const std::string As127(127, 'a');

// A packed byte holds two characters, high half first. In 82 45 the header asks for two, and
// halves 4 and 5 give "01"; in 83 1E 60 three characters take two bytes and the last low half is
// ignored. An odd count rounds up, so 127 packed characters need 64 bytes, while 127 raw ones need
// 127.
class DecodeCases : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCases, DecodesOrRefuses) {
    const auto& c = GetParam();
    if (c.expected == nullptr) {
        try {
            GameProtocol::DecodeGameFrame(c.encoded, c.length);
            FAIL() << "accepted an invalid frame";
        } catch (const InvalidDataError& e) {
            EXPECT_STREQ(e.what(), "GameServer sent an invalid frame.");
        }
    } else {
        EXPECT_EQ(GameProtocol::DecodeGameFrame(c.encoded, c.length), c.expected);
    }
}

// Raw data bytes: 0xB6 -> 'a', 0xCD -> 'b', 0x84 -> 0xC3, 0x2E -> 0xA9, 0xFE -> 'Y', 0xFF -> NUL.
INSTANTIATE_TEST_SUITE_P(
    Frames, DecodeCases,
    testing::Values(DecodeCase{"Empty", {}, 0, ""}, DecodeCase{"EmptyLengthWithBytesAfter", {0x81, 0x40}, 0, ""},
                    DecodeCase{"RawCountZero", {0x00}, 1, nullptr}, DecodeCase{"PackedCountZero", {0x80}, 1, nullptr},
                    DecodeCase{"PackedOneUsesHighNibbleOnly", {0x81, 0x4F}, 2, "0"},
                    DecodeCase{"PackedTwo", {0x82, 0x45}, 2, "01"},
                    DecodeCase{"Packed127Takes64Bytes", Repeat(0xFF, 0x11, 64), 65, Spaces127.c_str()},
                    DecodeCase{"Packed127Short", Repeat(0xFF, 0x11, 63), 64, nullptr},
                    DecodeCase{"Raw127Takes127Bytes", Repeat(0x7F, 0xB6, 127), 128, As127.c_str()},
                    DecodeCase{"Raw127Short", Repeat(0x7F, 0xB6, 126), 127, nullptr},
                    DecodeCase{"DataPastLengthDespiteMoreBytes", {0x82, 0x45}, 1, nullptr},
                    DecodeCase{"RawPastLengthDespiteMoreBytes", {0x02, 0xB6, 0xCD}, 2, nullptr},
                    DecodeCase{"PackedZeroEntryFirst", {0x82, 0x04}, 2, nullptr},
                    DecodeCase{"PackedZeroEntryLast", {0x82, 0x4F}, 2, nullptr},
                    DecodeCase{"RawByteMappingToZero", {0x03, 0xB6, 0xFF, 0xB6}, 4, nullptr},
                    DecodeCase{"ZeroInLaterChunk", {0x82, 0x45, 0x81, 0x00}, 4, nullptr},
                    DecodeCase{"PackedThenRaw", {0x83, 0x1E, 0x60, 0x02, 0xB6, 0xCD}, 6, " |2ab"},
                    DecodeCase{"Utf8FromRawBytes", {0x03, 0x84, 0x2E, 0xFE}, 4, "\xC3\xA9Y"},
                    DecodeCase{"MalformedUtf8Replaced", {0x03, 0x84, 0xFE, 0x2E}, 4, "\xEF\xBF\xBDY\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeGameFrame, ReusesTheTextAndLeavesNothingOfAnInvalidFrame) {
    std::string text;
    GameProtocol::DecodeGameFrame(Bytes{0x82, 0x45}, 2, text);
    EXPECT_EQ(text, "01");
    // The first chunk decodes to "01" before the second fails on its zero half, so neither the old
    // text nor the part already decoded may remain.
    EXPECT_THROW(GameProtocol::DecodeGameFrame(Bytes{0x82, 0x45, 0x81, 0x0F}, 4, text), InvalidDataError);
    EXPECT_EQ(text, "");
}

// The decoder computes the alphabet and the raw-byte map sixteen bytes at a time; every byte value in every
// lane of two blocks decodes as the tables say.
TEST(DecodeGameFrame, EveryPackedAndRawByteDecodesAsTheCodecTablesSay) {
    // Forty bytes are two blocks of sixteen and eight left over. Packed, they hold 79 used
    // characters under header 0xCF: 39 full pairs and one last high half.
    constexpr std::size_t Bytes40 = 40;
    for (int value = 0; value < 256; ++value) {
        const auto b = static_cast<std::uint8_t>(value);
        const char high = static_cast<char>(GameProtocol::CompressedAlphabet[b >> 4]);
        const char low = static_cast<char>(GameProtocol::CompressedAlphabet[b & 0x0F]);
        const Bytes packed =
            Repeat(static_cast<std::uint8_t>(0x80 | (2 * Bytes40 - 1)), b, Bytes40);  // the last low half unused
        // The low half is used in the first 39 bytes, so a zero entry in either half makes the
        // frame invalid.
        if (high == 0 || low == 0) {
            EXPECT_THROW(GameProtocol::DecodeGameFrame(packed, packed.size()), InvalidDataError) << value;
        } else {
            std::string expected;
            for (std::size_t i = 0; i + 1 < Bytes40; ++i) expected += {high, low};
            EXPECT_EQ(GameProtocol::DecodeGameFrame(packed, packed.size()), expected + high) << value;
        }
        const Bytes raw = Repeat(static_cast<std::uint8_t>(Bytes40), b, Bytes40);
        const auto character = GameProtocol::RawByteMap[b];
        if (character == 0) {
            EXPECT_THROW(GameProtocol::DecodeGameFrame(raw, raw.size()), InvalidDataError) << value;
        } else {
            // A lone byte outside ASCII is malformed UTF-8: each one is replaced.
            const std::string one = character < 0x80 ? std::string(1, static_cast<char>(character)) : "\xEF\xBF\xBD";
            std::string expected;
            for (std::size_t i = 0; i < Bytes40; ++i) expected += one;
            EXPECT_EQ(GameProtocol::DecodeGameFrame(raw, raw.size()), expected) << value;
        }
    }
}

TEST(DecodeGameFrame, ReadsWhatTheServerSideWritesAndCountsItsUtf16Units) {
    const std::pair<std::string, std::size_t> packets[] = {
        {"in 1 Yrsa - 23 41 2 0 0 1 -1 0|0|0", 34},
        {"say 1 42 0 caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82 ok", 23},  // the emoji takes two units
        {std::string(600, '7') + " " + std::string(300, 'x'), 901},
    };
    std::string text;
    for (const auto& [packet, units] : packets) {
        // The text must not depend on how the writer split it. The third packet's 901 characters
        // exceed the 127 a header can count, so it needs several chunks.
        for (const auto chunking :
             {testserver::Chunking::Smallest, testserver::Chunking::Alternating, testserver::Chunking::Raw}) {
            const Bytes frame = testserver::EncodeServerFrame(packet, chunking);
            EXPECT_EQ(GameProtocol::DecodeGameFrame(frame, frame.size(), text), units);
            EXPECT_EQ(text, packet);
            // 0xFF would be the header of a packed chunk of 127 characters, so the writer must
            // keep such chunks to 126 or fewer. The decoder itself accepts that header, as
            // Packed127Takes64Bytes shows.
            EXPECT_EQ(std::count(frame.begin(), frame.end(), 0xFF), 0);
        }
    }
    EXPECT_EQ(GameProtocol::DecodeGameFrame(Bytes{0x03, 0x84, 0xFE, 0x2E}, 4, text), 3u);  // two replacements
}

struct TextCase {
    const char* name;
    std::string text;      // the raw characters of the frame
    std::string expected;  // what they decode to
    // UTF-16 units of the expected text: a four-byte sequence counts two, a replacement one.
    std::size_t units;
};

// Fifteen letters put the next byte in the last place of a 16-byte block, so a two-byte character
// there falls across the border.
const std::string Fifteen(15, 'a');
const std::string Accent = "\xC3\xA9", Euro = "\xE2\x82\xAC", Replacement = "\xEF\xBF\xBD";

class TextCases : public testing::TestWithParam<TextCase> {};

// Raw characters outside ASCII around the decoder's 16-byte blocks and its 8-byte ASCII runs.
TEST_P(TextCases, CountTheirUnitsAndRepairWhatIsMalformed) {
    const auto& c = GetParam();
    const Bytes frame = testserver::EncodeServerFrame(c.text, testserver::Chunking::Raw);
    std::string text;
    EXPECT_EQ(GameProtocol::DecodeGameFrame(frame, frame.size(), text), c.units);
    EXPECT_EQ(text, c.expected);
}

// Units differ from bytes: nine letters and a four-byte sequence are 13 bytes but 9 + 2 = 11
// units. The overlong C0 80 gives one replacement for each of its two bytes, and a lead byte with
// nothing after it is replaced as well, wherever the text ends.
INSTANTIATE_TEST_SUITE_P(
    Texts, TextCases,
    testing::Values(
        TextCase{"AccentAcrossBlocks", Fifteen + Accent + "b", Fifteen + Accent + "b", 17},
        TextCase{"AccentEndingABlock", "a" + Fifteen.substr(1) + "x" + Accent, Fifteen + "x" + Accent, 17},
        TextCase{"LeadLastInAFullBlock", Fifteen + "\xC3", Fifteen + Replacement, 16},
        TextCase{"LeadLastInAShortText", "ab\xC3", "ab" + Replacement, 3},
        TextCase{"LoneContinuation",
                 "a\xA9"
                 "b",
                 "a" + Replacement + "b", 3},
        TextCase{"OverlongLead", "\xC0\x80", Replacement + Replacement, 2},
        TextCase{"ThreeByteSequence", Accent + Euro, Accent + Euro, 2},
        TextCase{"FourByteSequence", "\xF0\x9F\x99\x82" + Accent, "\xF0\x9F\x99\x82" + Accent, 3},
        TextCase{"AccentsOnly", Accent + Accent + Accent, Accent + Accent + Accent, 3},
        // The last bytes of a text are looked at as the end of its last eight.
        TextCase{"AccentInTheLastEight", "abcdefghij" + Accent, "abcdefghij" + Accent, 11},
        TextCase{"FourByteSequenceInTheLastEight", "abcdefghi\xF0\x9F\x99\x82", "abcdefghi\xF0\x9F\x99\x82", 11},
        TextCase{"LeadLastInTheLastEight", "abcdefghij\xC3", "abcdefghij" + Replacement, 11},
        TextCase{"AsciiInTheLastEightAfterAnAccent", Accent + "abcdefghij", Accent + "abcdefghij", 11},
        TextCase{"AccentSeenBeforeTheLastEight", "abcdefg" + Accent + "xyz", "abcdefg" + Accent + "xyz", 11}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quorvel
