#include "platform/async/ByteRing.h"

#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <cstdint>
#include <thread>
#include <vector>

#include "AsyncTesting.h"
#include "platform/async/CancellationSource.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

using Bytes = std::vector<std::uint8_t>;
using asynctest::Start;

// Writes `bytes`, awaiting room whenever they do not fit.
Task<void> Write(ByteRing& ring, Bytes bytes, CancellationToken token) {
    while (!ring.TryWrite(bytes)) co_await ring.WaitForRoom(bytes.size(), token);
}

Bytes Take(ByteRing& ring) {
    const auto run = ring.Wait();
    Bytes taken(run.begin(), run.end());
    ring.Consume(run.size());
    return taken;
}

TEST(ByteRingTest, RunsEndAtTheWrapAndKeepTheOrder) {
    ByteRing ring(8);
    ASSERT_TRUE(ring.TryWrite(Bytes{1, 2, 3, 4, 5}));
    EXPECT_FALSE(ring.TryWrite(Bytes{6, 7, 8, 9}));  // all or nothing
    EXPECT_EQ(Take(ring), (Bytes{1, 2, 3, 4, 5}));
    ASSERT_TRUE(ring.TryWrite(Bytes{6, 7, 8, 9, 10, 11}));
    ASSERT_TRUE(ring.TryWrite(Bytes{12, 13}));
    EXPECT_EQ(Take(ring), (Bytes{6, 7, 8}));
    EXPECT_EQ(Take(ring), (Bytes{9, 10, 11, 12, 13}));
}

TEST(ByteRingTest, FinishLetsTheRestOutAndStopDropsIt) {
    ByteRing finished(8);
    ASSERT_TRUE(finished.TryWrite(Bytes{1, 2}));
    finished.Finish();
    EXPECT_EQ(Take(finished), (Bytes{1, 2}));
    EXPECT_TRUE(finished.Wait().empty());

    ByteRing stopped(8);
    ASSERT_TRUE(stopped.TryWrite(Bytes{1, 2}));
    stopped.Stop();
    EXPECT_TRUE(stopped.Wait().empty());
}

TEST(ByteRingTest, AWriterAwaitsRoomUntilTheReaderMakesEnough) {
    boost::asio::io_context io;
    ByteRing ring(8);
    ASSERT_TRUE(ring.TryWrite(Bytes{1, 2, 3, 4, 5, 6}));
    const auto outcome = Start(io.get_executor(), Write(ring, Bytes{7, 8, 9, 10}, {}));
    io.poll();
    ring.Consume(1);  // two free: not yet enough
    io.restart();
    io.poll();
    EXPECT_FALSE(outcome->done);
    ring.Consume(1);
    io.restart();
    io.run();
    ASSERT_TRUE(outcome->done);
    EXPECT_FALSE(outcome->failure);
    EXPECT_EQ(Take(ring), (Bytes{3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Take(ring), (Bytes{9, 10}));
}

TEST(ByteRingTest, CancellingTheWaitForRoomFailsItAndWritesNothing) {
    for (const bool before : {true, false}) {
        boost::asio::io_context io;
        ByteRing ring(4);
        ASSERT_TRUE(ring.TryWrite(Bytes{1, 2, 3, 4}));
        CancellationSource cancel;
        if (before) cancel.Cancel();
        const auto outcome = Start(io.get_executor(), Write(ring, Bytes{5}, cancel.Token()));
        io.poll();
        cancel.Cancel();
        io.restart();
        io.run();
        ASSERT_TRUE(outcome->done) << before;
        EXPECT_THROW(std::rethrow_exception(outcome->failure), OperationCancelled) << before;
        ring.Finish();
        EXPECT_EQ(Take(ring), (Bytes{1, 2, 3, 4})) << before;
        EXPECT_TRUE(ring.Wait().empty()) << before;
    }
}

// Writes `total` bytes counting modulo 251, in chunks of changing sizes up to 4093 bytes, then finishes.
Task<void> WriteCounting(ByteRing& ring, std::size_t total) {
    Bytes chunk;
    for (std::size_t sent = 0, size = 1; sent < total; sent += chunk.size(), size = size * 7 % 4093 + 1) {
        chunk.resize(std::min(size, total - sent));
        for (std::size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<std::uint8_t>((sent + i) % 251);
        co_await Write(ring, chunk, {});
    }
    ring.Finish();
}

// A writer thread and a reader thread on a ring smaller than the stream: every byte arrives once and in order,
// and neither side sleeps through the other's signal (a lost wake-up would hang the test).
TEST(ByteRingTest, AStreamThroughASmallRingArrivesWhole) {
    constexpr std::size_t Total = 1 << 20;
    ByteRing ring(4096);
    boost::asio::io_context io;
    const auto outcome = Start(io.get_executor(), WriteCounting(ring, Total));
    std::thread writer([&] { io.run(); });
    std::size_t received = 0;
    bool ordered = true;
    for (auto run = ring.Wait(); !run.empty(); run = ring.Wait()) {
        for (const auto byte : run) ordered = ordered && byte == received++ % 251;
        ring.Consume(run.size());
    }
    writer.join();
    EXPECT_FALSE(outcome->failure);
    EXPECT_EQ(received, Total);
    EXPECT_TRUE(ordered);
}

}  // namespace
}  // namespace quorvel
