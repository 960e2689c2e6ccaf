/*
 * Checks that flows on a MainLoop resume on the main thread inside Poll, whatever thread their
 * awaited work ran on. Flows hand work to a pool with OnWorker or to the network thread with
 * AwaitOn, and the results, or the exceptions, come back through the loop. Posted actions take the
 * same path and wait for Poll. The last tests cover the hand-over itself: when the work starts,
 * and what a loop waits for before it is destroyed.
 */
#include "platform/async/MainLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "AsyncTesting.h"
#include "platform/async/AwaitOn.h"
#include "platform/async/NetworkContext.h"
#include "platform/async/NetworkThread.h"
#include "platform/async/OnWorker.h"
#include "platform/core/Clock.h"

namespace quorvel {
namespace {

using asynctest::PollUntil;
using asynctest::Start;

// Where a main-loop flow's continuation ran.
struct Resumption {
    std::thread::id thread;
    bool insidePoll = false;
};

class MainLoopTest : public ::testing::Test {
protected:
    // Polls, telling the flows under test that a Poll is in progress.
    void PollOnce() {
        // A plain flag is enough: it is set and read on the main thread. A flow that resumed
        // outside Poll would see it false.
        insidePoll_ = true;
        loop_.Poll();
        insidePoll_ = false;
    }
    Resumption Here() const { return {std::this_thread::get_id(), insidePoll_}; }

    ManualClock clock_;
    MainLoop loop_{clock_};
    bool insidePoll_ = false;
};

TEST_F(MainLoopTest, FlowResumesOnTheMainThreadDuringAPollAfterPoolWork) {
    std::atomic<bool> release{false};
    // Preset to no thread; the flow stores the pool thread's id here for comparison with the main
    // thread's.
    std::thread::id workThread;
    Resumption resumed;
    auto outcome = Start(loop_.Context().get_executor(), [&]() -> Task<void> {
        // The work spins until `release`, so the first PollOnce is sure to return with the flow
        // still suspended and the resumption has to happen in a later one.
        workThread = co_await OnWorker([&] {
            while (!release.load()) std::this_thread::yield();
            return std::this_thread::get_id();
        });
        resumed = Here();
    });
    PollOnce();
    release = true;
    // Polls through PollOnce rather than PollUntil, which would call the loop directly and leave
    // insidePoll_ false.
    ASSERT_TRUE(asynctest::RepeatUntil([&] { PollOnce(); }, [&] { return outcome->done.load(); }));
    ASSERT_FALSE(outcome->failure);
    EXPECT_NE(workThread, std::this_thread::get_id());
    EXPECT_EQ(resumed.thread, std::this_thread::get_id());
    EXPECT_TRUE(resumed.insidePoll);
}

TEST_F(MainLoopTest, FlowResumesOnTheMainThreadAfterATimerOnTheNetworkThread) {
    NetworkThread network;
    std::vector<Resumption> resumptions;
    auto outcome = Start(loop_.Context().get_executor(), [&]() -> Task<void> {
        // The timer belongs to the network thread's context, but use_awaitable resumes the flow on
        // its own executor, the main loop. Three rounds check that it returns there after each
        // wait.
        boost::asio::steady_timer timer(NetworkContext(network));
        for (int round = 0; round < 3; ++round) {
            timer.expires_after(std::chrono::milliseconds(1));
            co_await timer.async_wait(boost::asio::use_awaitable);
            resumptions.push_back(Here());
        }
    });
    ASSERT_TRUE(asynctest::RepeatUntil([&] { PollOnce(); }, [&] { return outcome->done.load(); }));
    ASSERT_FALSE(outcome->failure);
    ASSERT_EQ(resumptions.size(), 3u);
    for (const auto& resumed : resumptions) {
        EXPECT_EQ(resumed.thread, std::this_thread::get_id());
        EXPECT_TRUE(resumed.insidePoll);
    }
}

TEST_F(MainLoopTest, WorkerFailureIsRethrownInTheFlow) {
    std::string caught;
    auto outcome = Start(loop_.Context().get_executor(), [&]() -> Task<void> {
        try {
            // The exception starts on a pool thread and must be carried over, with its type and
            // message, to the co_await in the flow.
            co_await OnWorker([]() -> int { throw std::invalid_argument("bad input"); });
        } catch (const std::invalid_argument& failure) {
            caught = failure.what();
        }
    });
    ASSERT_TRUE(PollUntil(loop_, [&] { return outcome->done.load(); }));
    EXPECT_EQ(caught, "bad input");
}

// Work that owns its data (named before the await, as OnWorker.h asks) runs and is destroyed exactly once.
TEST_F(MainLoopTest, WorkOwningItsDataByValueRunsAndIsDestroyedOnce) {
    std::string result;
    auto outcome = Start(loop_.Context().get_executor(), [&]() -> Task<void> {
        // Long enough to need heap memory, so a second destruction or a use after it is likely to
        // show up.
        std::string owned(200, 'k');
        auto shared = std::make_shared<int>(7);
        auto work = [owned, shared] { return owned + std::to_string(*shared); };
        result = co_await OnWorker(std::move(work));
        // The closure was moved into OnWorker, so a count of 1 means that the worker's copy is
        // already destroyed when the flow resumes.
        EXPECT_EQ(shared.use_count(), 1);
    });
    ASSERT_TRUE(PollUntil(loop_, [&] { return outcome->done.load(); }));
    ASSERT_FALSE(outcome->failure);
    EXPECT_EQ(result, std::string(200, 'k') + "7");
}

TEST_F(MainLoopTest, PostedActionsWaitForPollAndRunInOrder) {
    std::vector<int> ran;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) loop_.Post([&ran, i] { ran.push_back(i); });
    });
    // Joining first makes the check below certain: the actions are posted by now and still have
    // not run.
    poster.join();
    EXPECT_TRUE(ran.empty());
    loop_.Poll();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
}

TEST_F(MainLoopTest, AFailingActionIsLoggedAndTheOthersStillRun) {
    asynctest::CapturedLog log;
    bool later = false;
    // Posted first, so that the action after it shows whether the Poll went on past the exception.
    loop_.Post([] { throw std::runtime_error("bad handler"); });
    loop_.Post([&] { later = true; });
    loop_.Poll();
    EXPECT_TRUE(later);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "main loop: std::runtime_error: bad handler");
}

TEST_F(MainLoopTest, KnowsItsThreadAndItsExecutor) {
    EXPECT_TRUE(loop_.IsMainThread());
    bool elsewhere = true;
    std::thread([&] { elsewhere = loop_.IsMainThread(); }).join();
    EXPECT_FALSE(elsewhere);
    // Of finds the loop behind an executor; a plain io_context has no loop, and asking for one
    // throws.
    EXPECT_EQ(&MainLoop::Of(loop_.Context().get_executor()), &loop_);
    boost::asio::io_context other;
    EXPECT_THROW(MainLoop::Of(other.get_executor()), std::logic_error);
}

// Network work that a flow on a loop awaits, still finishing when the loop goes (a cancelled operation unwinding on
// the network thread), hands its result to the loop's io_context: the loop waits for that before it goes.
TEST(MainLoopHandBack, ALoopGoesOnlyOnceTheNetworkWorkBoundForItHasHandedItsResultBack) {
    NetworkThread network;
    std::atomic<bool> release{false};
    std::atomic<bool> finished{false};
    // Kept in a named variable because a coroutine lambda reads its captures through the closure
    // object, which must live as long as the coroutine runs.
    const auto work = [&]() -> Task<int> {
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        finished = true;
        co_return 1;
    };
    ManualClock clock;
    auto loop = std::make_unique<MainLoop>(clock);
    auto outcome = Start(loop->Context().get_executor(),
                         [&]() -> Task<void> { co_await AwaitOn(NetworkContext(network).get_executor(), work()); });
    loop->Poll();  // the flow starts the work and waits
    // Releases the work 100 ms from now, by which time the main thread should be waiting in the
    // loop's destructor.
    std::jthread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        release = true;
    });
    // Blocks until the network work has handed its result over. Without that wait the result would
    // be posted to an io_context that no longer exists.
    loop.reset();
    EXPECT_TRUE(finished.load()) << "the loop went while work bound for it was running";
    EXPECT_FALSE(outcome->done.load()) << "a loop that is gone resumes nothing";
}

// The work starts when it is handed over, not when a flow awaits it: in call order, whether awaited at once, later
// or never.
TEST(MainLoopHandBack, WorkStartsWhenHandedOverAndRunsInCallOrder) {
    NetworkThread network;
    ManualClock clock;
    MainLoop loop(clock);
    std::mutex mutex;
    std::vector<int> order;
    const auto work = [&](int id) -> Task<int> {
        const std::lock_guard lock(mutex);
        order.push_back(id);
        co_return id;
    };
    // Not awaited until the end of the test, while the work with id 2 below is dropped without
    // being awaited at all. Both must start in their turn regardless.
    auto later = AwaitOn(NetworkContext(network).get_executor(), work(1));
    { auto dropped = AwaitOn(NetworkContext(network).get_executor(), work(2)); }
    auto third = AwaitOn(NetworkContext(network).get_executor(), work(3));
    // Waits in real time without polling the loop, which shows that the work does not depend on
    // it. The 10 second limit turns work that never starts into a failed check instead of a hang.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        {
            const std::lock_guard lock(mutex);
            if (order.size() == 3 || std::chrono::steady_clock::now() > until) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    {
        const std::lock_guard lock(mutex);
        EXPECT_EQ(order, (std::vector<int>{1, 2, 3})) << "the loop has not polled once";
    }
    int first = 0;
    int last = 0;
    auto outcome = Start(loop.Context().get_executor(), [&]() -> Task<void> {
        // Awaited in the opposite order to the hand-over: each result must stay with its own call,
        // giving 3 and then 1. The moves are needed because such an awaitable can be awaited only
        // once.
        last = co_await std::move(third);
        first = co_await std::move(later);
    });
    ASSERT_TRUE(PollUntil(loop, [&] { return outcome->done.load(); }));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
}

TEST(MainLoopHandBack, AFlowResumesWithTheResultOrTheFailureOfItsNetworkWork) {
    NetworkThread network;
    ManualClock clock;
    MainLoop loop(clock);
    std::thread::id resumedOn;
    std::string caught;
    const auto fail = []() -> Task<void> {
        throw std::invalid_argument("refused");
        // Not reached, but its presence makes the lambda a coroutine. Without it the exception
        // would be thrown by the call fail() itself, before AwaitOn had anything to run.
        co_return;
    };
    // A unique_ptr cannot be copied, so the result has to be moved the whole way from the network
    // thread to the flow.
    const auto answer = []() -> Task<std::unique_ptr<int>> { co_return std::make_unique<int>(7); };
    int value = 0;
    auto outcome = Start(loop.Context().get_executor(), [&]() -> Task<void> {
        value = *co_await AwaitOn(NetworkContext(network).get_executor(), answer());
        resumedOn = std::this_thread::get_id();
        try {
            co_await AwaitOn(NetworkContext(network).get_executor(), fail());
        } catch (const std::invalid_argument& failure) {
            caught = failure.what();
        }
    });
    ASSERT_TRUE(PollUntil(loop, [&] { return outcome->done.load(); }));
    ASSERT_FALSE(outcome->failure);
    EXPECT_EQ(value, 7);
    // The flow ran on after the network work on the thread that polls, not on the network thread.
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_EQ(caught, "refused");
}

}  // namespace
}  // namespace quorvel
