/*
 * Cuts a byte stream into frames at 0xFF and checks what reaches the consumer however the stream
 * is split into reads. The tests feed one assembler and gather its frames in a Collector, passed
 * by std::ref so that the caller's own object holds them after the calls. Feed returns false once
 * a frame passes the limit or the consumer wants no more.
 */
#include "net/GameFrameAssembler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the bytes, since a span only views them. The frame is stored before the answer is given:
// with stopAfter 1 the first frame is kept, and 1 < 1 then asks for a stop.
struct Collector {
    std::vector<Bytes> frames;
    std::size_t stopAfter = SIZE_MAX;
    bool operator()(std::span<const std::uint8_t> frame) {
        frames.emplace_back(frame.begin(), frame.end());
        return frames.size() < stopAfter;
    }
};

TEST(GameFrameAssembler, CutsFramesAcrossAndWithinReads) {
    GameFrameAssembler assembler(16);
    Collector collect;
    EXPECT_TRUE(assembler.Feed(Bytes{1, 2}, std::ref(collect)));
    EXPECT_TRUE(assembler.Feed(Bytes{3}, std::ref(collect)));
    EXPECT_TRUE(collect.frames.empty());  // a frame split over three reads waits for its end
    EXPECT_TRUE(assembler.Feed(Bytes{4, 0xFF, 5, 0xFF, 0xFF, 6, 0xFF, 7}, std::ref(collect)));
    EXPECT_EQ(collect.frames, (std::vector<Bytes>{{1, 2, 3, 4}, {5}, {6}}));  // the empty frame is skipped
    EXPECT_EQ(assembler.PendingBytes(), 1u);
}

TEST(GameFrameAssembler, LeadingAndRepeatedFrameEndsGiveNothing) {
    GameFrameAssembler assembler(16);
    Collector collect;
    EXPECT_TRUE(assembler.Feed(Bytes{0xFF, 0xFF, 0xFF}, std::ref(collect)));
    EXPECT_TRUE(collect.frames.empty());
}

struct LimitCase {
    std::size_t frameBytes;
    bool accepted;
};

class FrameLimit : public testing::TestWithParam<LimitCase> {};

TEST_P(FrameLimit, StopsOnlyPastTheLimit) {
    constexpr std::size_t Limit = 524288;
    const auto [frameBytes, accepted] = GetParam();
    GameFrameAssembler assembler(Limit);
    Collector collect;
    // 524289 splits into 262144 and 262145, each within the limit alone, so the size must add up
    // across reads.
    const Bytes part(frameBytes / 2, 0x41);
    const Bytes rest(frameBytes - part.size(), 0x41);
    bool going = assembler.Feed(part, std::ref(collect)) && assembler.Feed(rest, std::ref(collect)) &&
                 assembler.Feed(Bytes{0xFF}, std::ref(collect));
    EXPECT_EQ(going, accepted);
    EXPECT_EQ(collect.frames.size(), accepted ? 1u : 0u);
    if (accepted) {
        EXPECT_EQ(collect.frames[0].size(), frameBytes);
    }
}

// The limit itself is accepted, and the closing 0xFF does not count towards it.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameLimit, testing::Values(LimitCase{524288, true}, LimitCase{524289, false}));

TEST(GameFrameAssembler, StopsWhenTheConsumerSaysSoAndStaysStopped) {
    GameFrameAssembler assembler(16);
    Collector collect;
    collect.stopAfter = 1;
    EXPECT_FALSE(assembler.Feed(Bytes{1, 0xFF, 2, 0xFF}, std::ref(collect)));
    EXPECT_FALSE(assembler.Feed(Bytes{3, 0xFF}, std::ref(collect)));
    EXPECT_EQ(collect.frames, (std::vector<Bytes>{{1}}));
}

}  // namespace
}  // namespace quorvel
