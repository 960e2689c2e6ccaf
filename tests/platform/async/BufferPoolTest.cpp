/*
 * Rents leases from a BufferPool and lets them go out of scope, checking through IdleCount and
 * data addresses that buffers are reused up to the idle limit.
 */
#include "platform/async/BufferPool.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

TEST(BufferPoolTest, AReturnedBufferIsLentAgain) {
    BufferPool pool(4096);
    std::uint8_t* first = nullptr;
    {
        auto lease = pool.Rent();
        ASSERT_EQ(lease.Bytes().size(), 4096u);
        first = lease.Bytes().data();
        // The last valid index: the lease covers the full 4096 bytes.
        lease.Bytes()[4095] = 7;
    }
    EXPECT_EQ(pool.IdleCount(), 1u);
    auto again = pool.Rent();
    EXPECT_EQ(again.Bytes().data(), first);
    EXPECT_EQ(pool.IdleCount(), 0u);
}

TEST(BufferPoolTest, KeepsNoMoreIdleBuffersThanItsLimit) {
    BufferPool pool(256, 2);
    {
        std::vector<BufferPool::Lease> leases;
        for (int i = 0; i < 5; ++i) leases.push_back(pool.Rent());
    }
    // Five buffers come back but the limit is 2, so three are not kept.
    EXPECT_EQ(pool.IdleCount(), 2u);
}

TEST(BufferPoolTest, ALeaseMayOutliveThePoolAndMoveBetweenThreads) {
    std::optional<BufferPool::Lease> kept;
    {
        BufferPool pool(64);
        kept = pool.Rent();
        auto moved = pool.Rent();
        std::thread([lease = std::move(moved)]() mutable { lease.Bytes()[0] = 1; }).join();
        // The thread's lease has come back, while `kept` is still lent out.
        EXPECT_EQ(pool.IdleCount(), 1u);
    }
    // The pool object is gone, yet the lease must still own usable memory and be able to release
    // it.
    kept->Bytes()[63] = 1;
    kept.reset();
}

}  // namespace
}  // namespace quorvel
