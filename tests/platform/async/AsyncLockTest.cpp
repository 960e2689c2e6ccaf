/*
 * Checks that AsyncLock keeps a holder's writes together across suspensions, serves waiters in
 * request order and lets a waiter be cancelled. Flows run on the main loop, and in the racing test
 * also on a network thread; they take the lock, record what they did and yield while still holding
 * it. Had the lock failed to exclude others, those yields would let foreign entries in between.
 */
#include "platform/async/AsyncLock.h"

#include <gtest/gtest.h>

#include <boost/asio/awaitable.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <mutex>
#include <string>
#include <vector>

#include "AsyncTesting.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/Delay.h"
#include "platform/async/NetworkContext.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

using asynctest::PollUntil;
using asynctest::Start;

// Lets other flows on the same executor run, as a real send would while its bytes go out.
Task<void> Yield() {
    // Posting to the flow's own executor suspends it and queues its continuation behind the work
    // already waiting there.
    co_await boost::asio::post(co_await boost::asio::this_coro::executor, boost::asio::use_awaitable);
}

// What reached the socket, in order.
struct Wire {
    void Write(std::string frame) {
        // Guards the vector itself, since flows write from two threads. It does not order the
        // pairs; that is left to the AsyncLock, so a broken lock shows up as mixed frames rather
        // than a data race.
        std::lock_guard lock(mutex);
        frames.push_back(std::move(frame));
    }
    std::mutex mutex;
    std::vector<std::string> frames;
};

// A send with a preceding packet: both frames under one hold of the lock.
Task<void> SendPair(AsyncLock& lock, Wire& wire, std::string name) {
    // The guard lives in the coroutine frame, so the lock stays held over both yields until the
    // second frame is written.
    auto guard = co_await lock.Acquire();
    wire.Write(name + " preceding");
    co_await Yield();
    co_await Yield();
    wire.Write(name + " packet");
}

class AsyncLockTest : public ::testing::Test {
protected:
    boost::asio::any_io_executor Main() { return loop_.Context().get_executor(); }

    ManualClock clock_;
    MainLoop loop_{clock_};
    AsyncLock lock_;
};

TEST_F(AsyncLockTest, PairsGoOutBackToBackWhileSendsRaceFromTwoThreads) {
    NetworkThread network;
    Wire wire;
    std::vector<std::shared_ptr<asynctest::Outcome>> sends;
    for (int i = 0; i < 40; ++i) {
        // Even sends run on the main loop and odd ones on the network thread, so waiters on both
        // executors compete for one lock.
        auto executor = i % 2 == 0 ? Main() : boost::asio::any_io_executor(NetworkContext(network).get_executor());
        sends.push_back(
            Start(executor, [&, i]() -> Task<void> { co_await SendPair(lock_, wire, "send" + std::to_string(i)); }));
    }
    ASSERT_TRUE(PollUntil(loop_, [&] {
        for (auto& send : sends)
            if (!send->done.load()) return false;
        return true;
    }));
    // 40 sends of two frames each. Reading without Wire's mutex is fine here because every flow
    // has reported done.
    ASSERT_EQ(wire.frames.size(), 80u);
    for (std::size_t i = 0; i < wire.frames.size(); i += 2) {
        // The pairs may come in any order, so the name is taken from the first frame: "send7
        // preceding" must be followed by "send7 packet".
        const auto name = wire.frames[i].substr(0, wire.frames[i].find(' '));
        EXPECT_EQ(wire.frames[i], name + " preceding");
        EXPECT_EQ(wire.frames[i + 1], name + " packet");
    }
}

TEST_F(AsyncLockTest, WaitersAreServedInRequestOrder) {
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        Start(Main(), [&, i]() -> Task<void> {
            auto guard = co_await lock_.Acquire();
            order.push_back(i);
            co_await Yield();
        });
    }
    // One Poll is enough for all five flows: it also runs the continuations that Yield and the
    // released lock queue meanwhile.
    loop_.Poll();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(AsyncLockTest, ACancelledWaiterGivesUpWithoutTakingThePermit) {
    CancellationSource deadline;
    std::vector<std::string> events;
    Start(Main(), [&]() -> Task<void> {
        auto guard = co_await lock_.Acquire();
        events.push_back("holder");
        co_await Delay(1.0);
    });
    // Waits between the holder and `next`, so its cancellation must neither block the queue nor
    // let `next` in early.
    auto cancelled = Start(Main(), [&]() -> Task<void> { auto guard = co_await lock_.Acquire(deadline.Token()); });
    auto next = Start(Main(), [&]() -> Task<void> {
        auto guard = co_await lock_.Acquire();
        events.push_back("next");
    });
    loop_.Poll();
    deadline.Cancel();
    loop_.Poll();
    ASSERT_TRUE(cancelled->done.load());
    EXPECT_THROW(std::rethrow_exception(cancelled->failure), OperationCancelled);
    EXPECT_EQ(events, std::vector<std::string>{"holder"});
    // Ends the holder's Delay; its guard is released and the lock passes to `next`.
    clock_.Set(1.0);
    loop_.Poll();
    EXPECT_EQ(events, (std::vector<std::string>{"holder", "next"}));
    EXPECT_TRUE(next->done.load());
}

}  // namespace
}  // namespace quorvel
