#include "net/WebSocketFrames.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// An unmasked server frame with a payload below 126 bytes.
void AppendFrame(std::vector<std::uint8_t>& bytes, std::uint8_t first, const std::string& payload) {
    bytes.push_back(first);
    bytes.push_back(static_cast<std::uint8_t>(payload.size()));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
}

struct Piece {
    WebSocket::MessageType type;
    std::string bytes;
    bool end;
    bool operator==(const Piece&) const = default;
};

std::vector<Piece> TakeAll(WebSocketFrames& frames, std::size_t bufferSize) {
    std::vector<Piece> pieces;
    std::vector<std::uint8_t> buffer(bufferSize);
    while (const auto data = frames.TakeData(buffer)) {
        pieces.push_back({data->type,
                          std::string(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(data->count)),
                          data->endOfMessage});
    }
    return pieces;
}

TEST(WebSocketFramesTest, TakenPiecesNeverCrossAMessageEnd) {
    using enum WebSocket::MessageType;
    WebSocketFrames frames;
    std::vector<std::uint8_t> read;
    AppendFrame(read, 0x82, "abcdefg");  // a whole binary message
    AppendFrame(read, 0x02, "hij");      // a fragmented one: first part,
    AppendFrame(read, 0x80, "klmno");    // its end
    AppendFrame(read, 0x81, "");         // an empty text message
    AppendFrame(read, 0x82, "pq");       // and a binary one whose end comes with the next read
    read.resize(read.size() - 1);
    ASSERT_FALSE(frames.Receive(read));
    const std::vector<Piece> first = {{Binary, "abcd", false}, {Binary, "efg", true}, {Binary, "hijk", false},
                                      {Binary, "lmno", true},  {Text, "", true},      {Binary, "p", false}};
    EXPECT_EQ(TakeAll(frames, 4), first);
    std::array<std::uint8_t, 4> buffer{};
    EXPECT_FALSE(frames.TakeData(buffer));

    const std::array<std::uint8_t, 1> rest = {'q'};
    ASSERT_FALSE(frames.Receive(rest));
    EXPECT_EQ(TakeAll(frames, 4), (std::vector<Piece>{{Binary, "q", true}}));
}

// What one Receive given an `into` of `intoSize` bytes put there, then what TakeData hands out after it.
std::vector<Piece> ReceiveInto(WebSocketFrames& frames, const std::vector<std::uint8_t>& read, std::size_t intoSize,
                               std::optional<Piece>& delivered) {
    std::vector<std::uint8_t> into(intoSize);
    EXPECT_FALSE(frames.Receive(read, into));
    delivered.reset();
    if (const auto data = frames.TakeDelivered()) {
        delivered =
            Piece{data->type, std::string(into.begin(), into.begin() + static_cast<std::ptrdiff_t>(data->count)),
                  data->endOfMessage};
    }
    EXPECT_FALSE(frames.TakeDelivered());  // told once
    return TakeAll(frames, 4);
}

TEST(WebSocketFramesTest, FirstDataGoesStraightIntoTheGivenBuffer) {
    using enum WebSocket::MessageType;
    std::vector<std::uint8_t> twoMessages;
    AppendFrame(twoMessages, 0x82, "abcdefg");
    AppendFrame(twoMessages, 0x82, "hi");
    std::vector<std::uint8_t> fragmented;
    AppendFrame(fragmented, 0x01, "abc");  // text in two frames
    AppendFrame(fragmented, 0x80, "de");
    std::vector<std::uint8_t> emptyFirst;
    AppendFrame(emptyFirst, 0x82, "");
    AppendFrame(emptyFirst, 0x82, "xy");
    std::vector<std::uint8_t> pingBetween;
    AppendFrame(pingBetween, 0x02, "ab");
    AppendFrame(pingBetween, 0x89, "");  // a ping inside a fragmented message
    AppendFrame(pingBetween, 0x80, "cd");
    struct Case {
        const char* name;
        const std::vector<std::uint8_t>& read;
        std::size_t intoSize;
        std::optional<Piece> delivered;
        std::vector<Piece> rest;
    };
    const Case cases[] = {
        {"a message fits, the next waits", twoMessages, 16, Piece{Binary, "abcdefg", true}, {{Binary, "hi", true}}},
        {"full before the message ends",
         twoMessages,
         4,
         Piece{Binary, "abcd", false},
         {{Binary, "efg", true}, {Binary, "hi", true}}},
        {"full exactly at the end", twoMessages, 7, Piece{Binary, "abcdefg", true}, {{Binary, "hi", true}}},
        {"across frames of one message", fragmented, 16, Piece{Text, "abcde", true}, {}},
        {"an empty message is one", emptyFirst, 16, Piece{Binary, "", true}, {{Binary, "xy", true}}},
        {"a control frame in between", pingBetween, 16, Piece{Binary, "abcd", true}, {}},
        {"no buffer given",
         twoMessages,
         0,
         std::nullopt,
         {{Binary, "abcd", false}, {Binary, "efg", true}, {Binary, "hi", true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebSocketFrames frames;
        std::optional<Piece> delivered;
        EXPECT_EQ(ReceiveInto(frames, c.read, c.intoSize, delivered), c.rest);
        EXPECT_EQ(delivered, c.delivered);
    }
}

TEST(WebSocketFramesTest, WaitingDataIsNeverOvertaken) {
    using enum WebSocket::MessageType;
    WebSocketFrames frames;
    std::vector<std::uint8_t> read;
    AppendFrame(read, 0x82, "abc");
    AppendFrame(read, 0x82, "def");
    const std::vector<std::uint8_t> first(read.begin(), read.begin() + 8);  // the first whole, "d" of the second
    const std::vector<std::uint8_t> second(read.begin() + 8, read.end());
    std::optional<Piece> delivered;
    ASSERT_FALSE(frames.Receive(first));  // "abc" and "d" now wait
    std::vector<std::uint8_t> into(16);
    ASSERT_FALSE(frames.Receive(second, into));
    EXPECT_FALSE(frames.TakeDelivered());
    EXPECT_EQ(TakeAll(frames, 16), (std::vector<Piece>{{Binary, "abc", true}, {Binary, "def", true}}));

    // A message begun in an earlier read continues into the buffer once nothing waits.
    ASSERT_FALSE(frames.Receive(first));
    EXPECT_EQ(TakeAll(frames, 16), (std::vector<Piece>{{Binary, "abc", true}, {Binary, "d", false}}));
    EXPECT_EQ(ReceiveInto(frames, second, 16, delivered), std::vector<Piece>{});
    EXPECT_EQ(delivered, (Piece{Binary, "ef", true}));
}

TEST(WebSocketFramesTest, EveryFrameHasItsOwnMaskingKey) {
    WebSocketFrames frames;
    const std::array<std::uint8_t, 1> message = {'0'};
    constexpr int Frames = 500;  // several draws of keys from the random source
    for (int i = 0; i < Frames; ++i) ASSERT_TRUE(frames.QueueMessage(message, WebSocket::MessageType::Binary));
    ASSERT_TRUE(frames.Frame());
    const auto& out = frames.Outbound();
    ASSERT_EQ(out.size(), std::size_t{Frames} * 7);
    std::set<std::uint32_t> keys;
    for (std::size_t at = 0; at < out.size(); at += 7) {
        ASSERT_EQ(out[at + 1], 0x81);  // masked, one byte
        const std::uint32_t key = std::uint32_t{out[at + 2]} << 24 | std::uint32_t{out[at + 3]} << 16 |
                                  std::uint32_t{out[at + 4]} << 8 | out[at + 5];
        EXPECT_EQ(out[at + 6] ^ out[at + 2], '0');
        keys.insert(key);
    }
    // Distinct 32-bit keys, barring a one-in-thousands chance of two alike.
    EXPECT_GE(keys.size(), std::size_t{Frames} - 1);
}

}  // namespace
}  // namespace quorvel
