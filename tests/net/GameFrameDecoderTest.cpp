#include "net/GameFrameDecoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "net/GameProtocol.h"
#include "platform/core/Text.h"
#include "testserver/ServerFrameCodec.h"

namespace quorvel {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr PacketRoom Unbounded{INT64_MAX, INT64_MAX};
constexpr std::size_t Limit = 524288;

struct Decoded {
    std::vector<std::string> packets;
    std::vector<std::int64_t> units;
    bool going = true;
};

// Feeds the reads in turn into one batch, stopping where the decoder does, and lists the batch.
Decoded FeedAll(GameFrameDecoder& decoder, const std::vector<Bytes>& reads, PacketRoom room = Unbounded) {
    PacketBatch batch;
    Decoded decoded;
    for (const auto& read : reads) {
        decoded.going = decoder.Feed(read, batch, room);
        if (!decoded.going) break;
    }
    std::size_t from = 0;
    std::int64_t units = 0;
    for (const auto& entry : batch.entries) {
        decoded.packets.emplace_back(batch.text.data() + from, entry.end - from);
        decoded.units.push_back(entry.units);
        from = entry.end;
        units += entry.units;
    }
    EXPECT_EQ(batch.text.size(), from);
    // The hand-over queue adds the batch's units and takes away each packet's as it is read.
    EXPECT_EQ(batch.units, units);
    return decoded;
}

Bytes Frames(const std::vector<std::string>& packets) {
    Bytes stream;
    for (const auto& packet : packets) testserver::AppendServerFrame(stream, packet);
    return stream;
}

std::vector<Bytes> Cut(const Bytes& stream, std::size_t readBytes) {
    std::vector<Bytes> reads;
    for (std::size_t at = 0; at < stream.size(); at += readBytes) {
        reads.emplace_back(stream.begin() + static_cast<std::ptrdiff_t>(at),
                           stream.begin() + static_cast<std::ptrdiff_t>(std::min(stream.size(), at + readBytes)));
    }
    return reads;
}

Bytes Joined(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

std::string Accented(std::size_t letters) {
    std::string text;
    for (std::size_t i = 0; i < letters; ++i) text += "\xC3\xA9";
    return text;
}

// Packets of every shape the server sends: numeric, text outside ASCII (two units for the emoji), long chunks on
// both sides of the 16-byte blocks, one frame longer than a receive buffer, and a line of accented letters of
// more than 255 blocks.
const std::vector<std::string> Mixed = {
    "mv 3 2043 42 17 10",
    "say 1 42 0 caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x99\x82 ok",
    "in 3 333 2043 42 17 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0 0 0",
    std::string(31, '7') + std::string(33, 'x'),
    "a",
    std::string(5000, '5') + " " + std::string(300, 'y'),
    "st 3 2043 87 100 1250 1500",
    "say 1 42 0 " + Accented(2100) + " ok",
};

class ReadSizes : public testing::TestWithParam<std::size_t> {};

TEST_P(ReadSizes, EveryCutOfTheStreamGivesThePacketsTheFramesHold) {
    Bytes stream = Frames(Mixed);
    const auto firstEnd = std::find(stream.begin(), stream.end(), GameProtocol::FrameEnd);
    stream.insert(firstEnd, 2, GameProtocol::FrameEnd);  // empty frames are skipped
    std::vector<std::int64_t> units;
    for (const auto& packet : Mixed) {
        const Bytes frame = testserver::EncodeServerFrame(packet);
        std::string text;
        units.push_back(static_cast<std::int64_t>(GameProtocol::DecodeGameFrame(frame, frame.size(), text)));
    }
    GameFrameDecoder decoder(Limit);
    const auto decoded = FeedAll(decoder, Cut(stream, GetParam()));
    EXPECT_TRUE(decoded.going);
    EXPECT_EQ(decoded.packets, Mixed);
    EXPECT_EQ(decoded.units, units);
    EXPECT_EQ(decoder.PendingBytes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Bytes, ReadSizes, testing::Values(1, 2, 3, 15, 16, 17, 100, 4096, 1 << 20));

// Chunks of every length around the sixteen-byte blocks, of both kinds and of text outside ASCII, each packet in
// turn the last, and the stream cut into two reads at every place near its end: so each chunk falls where its size
// and loads are checked against the read's end, and where they are not.
TEST(GameFrameDecoder, ChunksOfEveryLengthDecodeWhereverTheyFallInARead) {
    std::vector<std::string> packets;
    for (const std::size_t n : {1, 2, 15, 16, 17, 31, 32, 33, 63, 64, 65, 126}) packets.push_back(std::string(n, '7'));
    for (const std::size_t n : {1, 15, 16, 17, 32, 33, 127}) packets.push_back(std::string(n, 'x'));
    packets.push_back(Accented(63) + "!");            // one raw chunk of 127 characters outside ASCII
    packets.push_back("mv 3 2043 \xC3\xA9 17 x 10");  // short chunks of either kind in turn
    for (const auto chunking : {testserver::Chunking::Smallest, testserver::Chunking::Alternating}) {
        for (std::size_t last = 0; last < packets.size(); ++last) {
            std::vector<std::string> inTurn(packets.begin() + static_cast<std::ptrdiff_t>(last) + 1, packets.end());
            inTurn.insert(inTurn.end(), packets.begin(), packets.begin() + static_cast<std::ptrdiff_t>(last) + 1);
            std::vector<std::int64_t> units;
            Bytes stream;
            for (const auto& packet : inTurn) {
                units.push_back(static_cast<std::int64_t>(Text::Utf16Length(packet)));
                testserver::AppendServerFrame(stream, packet, chunking);
            }
            // The first read ends `cut` bytes before the stream does, inside a chunk or after one.
            for (std::size_t cut = 1; cut < 150; ++cut) {
                const auto at = stream.begin() + static_cast<std::ptrdiff_t>(stream.size() - cut);
                GameFrameDecoder decoder(Limit);
                const auto decoded = FeedAll(decoder, {Bytes(stream.begin(), at), Bytes(at, stream.end())});
                ASSERT_TRUE(decoded.going) << last << " " << cut;
                ASSERT_EQ(decoded.packets, inTurn) << last << " " << cut;
                ASSERT_EQ(decoded.units, units) << last << " " << cut;
            }
        }
    }
}

TEST(GameFrameDecoder, AFrameWaitsForItsEndAcrossReads) {
    GameFrameDecoder decoder(Limit);
    PacketBatch batch;
    EXPECT_TRUE(decoder.Feed(Bytes{0x82}, batch, Unbounded));
    EXPECT_TRUE(decoder.Feed(Bytes{0x45}, batch, Unbounded));
    EXPECT_TRUE(batch.entries.empty());
    EXPECT_EQ(decoder.PendingBytes(), 2u);
    EXPECT_TRUE(decoder.Feed(Bytes{0xFF, 0xFF, 0x01}, batch, Unbounded));
    ASSERT_EQ(batch.entries.size(), 1u);
    EXPECT_EQ(std::string(batch.text.data(), batch.entries[0].end), "01");
    EXPECT_EQ(decoder.PendingBytes(), 1u);
}

struct LimitCase {
    const char* name;
    std::vector<Bytes> reads;
    PacketRoom room;
    std::vector<std::string> packets;  // what the batch holds
    bool going;
};

const Bytes ZeroOne = {0x82, 0x45, 0xFF};          // "01"
const Bytes Accent = {0x02, 0x84, 0x2E, 0xFF};     // "é": two bytes, one unit
const Bytes Emoji = Frames({"\xF0\x9F\x99\x82"});  // four bytes, two units

// A frame of exactly `bytes` encoded bytes (two or more) before its frame end, of raw chunks of 'a'.
Bytes FrameOfBytes(std::size_t bytes) {
    Bytes frame;
    for (std::size_t left = bytes; left > 0;) {
        std::size_t chunk = std::min<std::size_t>(left, 128);
        if (left - chunk == 1) --chunk;  // a chunk takes two bytes at least
        frame.push_back(static_cast<std::uint8_t>(chunk - 1));
        frame.insert(frame.end(), chunk - 1, 0xB6);
        left -= chunk;
    }
    return frame;
}

class Limits : public testing::TestWithParam<LimitCase> {};

TEST_P(Limits, StopOnlyPastTheLimit) {
    const auto& c = GetParam();
    GameFrameDecoder decoder(Limit);
    const auto decoded = FeedAll(decoder, c.reads, c.room);
    EXPECT_EQ(decoded.going, c.going);
    EXPECT_EQ(decoded.packets, c.packets);
}

const Bytes LongestFrame = Joined({FrameOfBytes(Limit), {0xFF}});
const Bytes TooLongFrame = Joined({FrameOfBytes(Limit + 1), {0xFF}});

INSTANTIATE_TEST_SUITE_P(
    Cases, Limits,
    testing::Values(
        LimitCase{"RoomForEveryPacket", {Joined({ZeroOne, ZeroOne})}, {2, 100}, {"01", "01"}, true},
        LimitCase{"OnePacketPastTheRoom", {Joined({ZeroOne, ZeroOne, ZeroOne})}, {2, 100}, {"01", "01"}, false},
        LimitCase{"PacketsPastTheRoomOverReads", {ZeroOne, ZeroOne, ZeroOne}, {2, 100}, {"01", "01"}, false},
        LimitCase{"CharactersFillTheRoom", {Joined({ZeroOne, ZeroOne})}, {10, 4}, {"01", "01"}, true},
        LimitCase{"OneCharacterPastTheRoom", {Joined({ZeroOne, ZeroOne})}, {10, 3}, {"01"}, false},
        // Characters are UTF-16 units, not bytes: "é" and the emoji take 1 + 2 of them in 2 + 4 bytes.
        LimitCase{"UnitsFillTheRoom", {Joined({Accent, Emoji})}, {10, 3}, {"\xC3\xA9", "\xF0\x9F\x99\x82"}, true},
        LimitCase{"OneUnitPastTheRoom", {Joined({Accent, Emoji})}, {10, 2}, {"\xC3\xA9"}, false},
        LimitCase{"LongestFrameOverReads", Cut(LongestFrame, 4096), Unbounded, {std::string(Limit - 4096, 'a')}, true},
        LimitCase{"LongestFrameInOneRead", {LongestFrame}, Unbounded, {std::string(Limit - 4096, 'a')}, true},
        LimitCase{"FrameOneByteTooLongOverReads", Cut(TooLongFrame, 4096), Unbounded, {}, false},
        LimitCase{"FrameOneByteTooLongInOneRead", {TooLongFrame}, Unbounded, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct BrokenCase {
    const char* name;
    Bytes frame;  // comes after "01" and before "01", in one read or byte by byte
};

class BrokenFrames : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenFrames, StopTheStreamAndKeepThePacketsBefore) {
    const Bytes stream = Joined({Accent, ZeroOne, GetParam().frame, ZeroOne});
    for (const std::size_t readBytes : {stream.size(), std::size_t{1}}) {
        GameFrameDecoder decoder(Limit);
        const auto decoded = FeedAll(decoder, Cut(stream, readBytes));
        EXPECT_FALSE(decoded.going) << readBytes;
        EXPECT_EQ(decoded.packets, (std::vector<std::string>{"\xC3\xA9", "01"})) << readBytes;
        PacketBatch batch;
        EXPECT_FALSE(decoder.Feed(ZeroOne, batch, Unbounded));  // stopped for good
        EXPECT_TRUE(batch.entries.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenFrames,
                         testing::Values(BrokenCase{"CountZero", {0x02, 0xB6, 0xB6, 0x80, 0xFF}},
                                         BrokenCase{"PackedCodeThatMayNotOccur", {0x82, 0x40, 0xFF}},
                                         BrokenCase{"FrameEndInsideRawData", {0x03, 0xB6, 0xFF, 0xB6, 0xFF}},
                                         BrokenCase{"PackedDataRunningPastTheFrameEnd", {0x83, 0x45, 0xFF}},
                                         BrokenCase{"RawDataRunningPastTheFrameEnd", {0x7F, 0xB6, 0xB6, 0xFF}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Reads of thousands of the shortest frames, after a packet already in the batch: the batch's room for entries
// grows within a read, and a read it does not take whole leaves the packets before it as they were.
TEST(GameFrameDecoder, ManyShortFramesInOneReadJoinThePacketsBefore) {
    constexpr std::int64_t Many = 5000;
    Bytes many;
    for (std::int64_t i = 0; i < Many; ++i) many.insert(many.end(), ZeroOne.begin(), ZeroOne.end());
    const Bytes broken = {0x83, 0x45, 0xFF};
    struct Case {
        const char* name;
        Bytes read;
        PacketRoom room;
        std::int64_t packets;  // "01"s in the batch after the first packet
        bool going;
    } const cases[] = {
        {"AllTaken", many, Unbounded, Many, true},
        {"RoomForSome", many, {Many - 1, INT64_MAX}, Many - 2, false},
        {"BrokenAtTheEnd", Joined({many, broken}), Unbounded, Many, false},
    };
    for (const auto& c : cases) {
        GameFrameDecoder decoder(Limit);
        const auto decoded = FeedAll(decoder, {Accent, c.read}, c.room);
        EXPECT_EQ(decoded.going, c.going) << c.name;
        std::vector<std::string> packets{"\xC3\xA9"};
        packets.insert(packets.end(), static_cast<std::size_t>(c.packets), "01");
        EXPECT_EQ(decoded.packets, packets) << c.name;
        std::vector<std::int64_t> units(packets.size(), 2);
        units.front() = 1;
        EXPECT_EQ(decoded.units, units) << c.name;
    }
}

TEST(GameFrameDecoder, MalformedUtf8IsRepairedAndCountedAsRepaired) {
    GameFrameDecoder decoder(Limit);
    // Raw characters 0xC3 'Y' 0xA9: two lone bytes, each a replacement character of one unit.
    const auto decoded = FeedAll(decoder, {Joined({{0x03, 0x84, 0xFE, 0x2E, 0xFF}, ZeroOne})});
    EXPECT_EQ(decoded.packets, (std::vector<std::string>{"\xEF\xBF\xBDY\xEF\xBF\xBD", "01"}));
    EXPECT_EQ(decoded.units, (std::vector<std::int64_t>{3, 2}));
}

}  // namespace
}  // namespace quorvel
