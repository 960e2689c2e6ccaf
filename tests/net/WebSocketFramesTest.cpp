#include "net/WebSocketFrames.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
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
