#include "platform/async/ByteRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/io_context.hpp>
#include <chrono>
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

// Fills what is writable now from `bytes` and returns how many went in.
std::size_t Put(ByteRing& ring, const Bytes& bytes, std::size_t from = 0) {
    const auto room = ring.Writable();
    const std::size_t count = std::min(room.size(), bytes.size() - from);
    std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), count, room.begin());
    ring.Commit(count);
    return count;
}

// Writes all of `bytes`, awaiting room for the rest whenever the ring is full.
Task<void> Write(ByteRing& ring, Bytes bytes, CancellationToken token) {
    for (std::size_t at = 0; at < bytes.size();) {
        if (ring.Writable().empty()) co_await ring.WaitForRoom(bytes.size() - at, token);
        at += Put(ring, bytes, at);
    }
}

// Reads until the ring ends.
Bytes TakeAll(ByteRing& ring) {
    Bytes taken;
    for (auto run = ring.Wait(); !run.empty(); run = ring.Wait()) {
        taken.insert(taken.end(), run.begin(), run.end());
        ring.Consume(run.size());
    }
    return taken;
}

Bytes Take(ByteRing& ring) {
    const auto run = ring.Wait();
    Bytes taken(run.begin(), run.end());
    ring.Consume(run.size());
    return taken;
}

TEST(ByteRingTest, RunsEndAtTheWrapAndKeepTheOrder) {
    ByteRing ring(8);
    EXPECT_EQ(Put(ring, Bytes{1, 2, 3, 4, 5}), 5u);
    EXPECT_EQ(Put(ring, Bytes{6, 7, 8, 9}), 3u);  // as much as is free
    EXPECT_TRUE(ring.Writable().empty());
    EXPECT_EQ(Take(ring), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(Put(ring, Bytes{9, 10, 11}), 3u);
    EXPECT_EQ(Take(ring), (Bytes{9, 10, 11}));
    EXPECT_EQ(ring.Writable().size(), 5u);  // all free, but only up to the end of the ring
    EXPECT_EQ(Put(ring, Bytes{12, 13, 14, 15, 16}), 5u);
    EXPECT_EQ(ring.Writable().size(), 3u);  // from the start up to the oldest waiting byte
    EXPECT_EQ(Put(ring, Bytes{17, 18}), 2u);
    EXPECT_EQ(Take(ring), (Bytes{12, 13, 14, 15, 16}));
    EXPECT_EQ(Take(ring), (Bytes{17, 18}));
}

TEST(ByteRingTest, FinishLetsTheRestOutAndStopDropsIt) {
    ByteRing finished(8);
    ASSERT_EQ(Put(finished, Bytes{1, 2}), 2u);
    finished.Finish();
    EXPECT_EQ(Take(finished), (Bytes{1, 2}));
    EXPECT_TRUE(finished.Wait().empty());

    ByteRing stopped(8);
    ASSERT_EQ(Put(stopped, Bytes{1, 2}), 2u);
    stopped.Stop();
    EXPECT_TRUE(stopped.Wait().empty());
}

TEST(ByteRingTest, AWriterAwaitsRoomUntilTheReaderMakesEnough) {
    boost::asio::io_context io;
    ByteRing ring(8);
    ASSERT_EQ(Put(ring, Bytes{1, 2, 3, 4, 5, 6}), 6u);
    ASSERT_EQ(Put(ring, Bytes{7, 8}), 2u);
    const auto outcome = Start(io.get_executor(), Write(ring, Bytes{9, 10}, {}));
    io.poll();
    ring.Consume(1);  // one free: not yet enough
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
        ASSERT_EQ(Put(ring, Bytes{1, 2, 3, 4}), 4u);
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
    const Bytes received = TakeAll(ring);
    writer.join();
    bool ordered = true;
    for (std::size_t i = 0; i < received.size(); ++i) ordered = ordered && received[i] == i % 251;
    EXPECT_FALSE(outcome->failure);
    EXPECT_EQ(received.size(), Total);
    EXPECT_TRUE(ordered);
}

// Writes far enough apart that the reader has gone to sleep before each: every one must wake it.
TEST(ByteRingTest, AReaderAsleepWakesForEachWrite) {
    constexpr int Writes = 200;
    ByteRing ring(64);
    std::thread writer([&] {
        for (int i = 0; i < Writes; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
            EXPECT_EQ(Put(ring, Bytes{static_cast<std::uint8_t>(i)}), 1u);
        }
        ring.Finish();
    });
    const Bytes received = TakeAll(ring);
    writer.join();
    ASSERT_EQ(received.size(), static_cast<std::size_t>(Writes));
    for (int i = 0; i < Writes; ++i) EXPECT_EQ(received[static_cast<std::size_t>(i)], i);
}

}  // namespace
}  // namespace quorvel
