/*
 * Checks how CancellationSource, its tokens and their registrations behave under deadlines, races,
 * links and failures. A source hands out tokens, and an action registered on a token runs once
 * when the source is cancelled, directly or by a parent or deadline. Deadlines fire from
 * MainLoop::Poll by the manual clock, so those tests create a loop first and then move the clock
 * and poll. Registrations are kept in variables because destroying one withdraws its action.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "AsyncTesting.h"
#include "platform/async/CancellationSource.h"
#include "platform/async/MainLoop.h"
#include "platform/core/Clock.h"
#include "platform/core/Errors.h"

namespace quorvel {
namespace {

TEST(CancellationTest, ADeadlineRunsItsRegistrationExactlyOnce) {
    ManualClock clock;
    MainLoop loop(clock);
    CancellationSource deadline;
    deadline.CancelAfter(5.0);
    int closes = 0;
    auto registration = deadline.Token().Register([&] { ++closes; });
    // Just short of the deadline: a Poll here must not fire it.
    clock.Set(4.999);
    loop.Poll();
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(deadline.IsCancellationRequested());
    clock.Set(5.0);
    loop.Poll();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(deadline.Token().IsCancellationRequested());
    // Neither a second cancel nor later polls may run the action again.
    deadline.Cancel();
    clock.Advance(10.0);
    loop.Poll();
    EXPECT_EQ(closes, 1);
}

TEST(CancellationTest, ALaterDeadlineReplacesTheEarlierOne) {
    ManualClock clock;
    MainLoop loop(clock);
    CancellationSource deadline;
    deadline.CancelAfter(1.0);
    // Replaces the deadline at 1.0, so the Poll at 2.0 finds nothing due and the one at 3.0
    // cancels.
    deadline.CancelAfter(3.0);
    clock.Set(2.0);
    loop.Poll();
    EXPECT_FALSE(deadline.IsCancellationRequested());
    clock.Set(3.0);
    loop.Poll();
    EXPECT_TRUE(deadline.IsCancellationRequested());
}

TEST(CancellationTest, ADeadlineStillCancelsTokensThatOutliveTheirSource) {
    ManualClock clock;
    MainLoop loop(clock);
    CancellationToken token;
    {
        CancellationSource deadline;
        deadline.CancelAfter(1.0);
        // The token outlives the source, and the pending deadline must still reach it after the
        // source is destroyed.
        token = deadline.Token();
    }
    clock.Set(1.0);
    loop.Poll();
    EXPECT_TRUE(token.IsCancellationRequested());
}

TEST(CancellationTest, RacingCancelsAndRegistrationsRunEveryActionOnce) {
    for (int round = 0; round < 20; ++round) {
        CancellationSource source;
        // One counter per action, starting at zero: 0 to 49 are registered before the race, 50 to
        // 99 during it. Declared before the registrations, so the counters outlive them.
        std::vector<std::atomic<int>> runs(100);
        std::vector<CancellationRegistration> early;
        std::vector<CancellationRegistration> late;
        for (int i = 0; i < 50; ++i) early.push_back(source.Token().Register([&runs, i] { ++runs[i]; }));
        std::atomic<bool> go{false};
        std::vector<std::thread> threads;
        // Six threads cancel at once while a seventh registers. They spin on `go` so that they
        // start close together and not in order of creation.
        for (int i = 0; i < 6; ++i)
            threads.emplace_back([&] {
                while (!go.load()) std::this_thread::yield();
                source.Cancel();
            });
        threads.emplace_back([&] {
            while (!go.load()) std::this_thread::yield();
            // A registration may land before, during or after the cancel; it must then be run by
            // the cancel or at once by Register, but not by both. `late` is touched by this thread
            // alone until the join.
            for (int i = 50; i < 100; ++i) late.push_back(source.Token().Register([&runs, i] { ++runs[i]; }));
        });
        go = true;
        for (auto& thread : threads) thread.join();
        // 0 would mean an action was missed, 2 that it ran twice.
        for (auto& count : runs) ASSERT_EQ(count.load(), 1);
    }
}

TEST(CancellationTest, ARegistrationAfterCancellationRunsAtOnce) {
    CancellationSource source;
    source.Cancel();
    int runs = 0;
    auto registration = source.Token().Register([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    source.Cancel();
    EXPECT_EQ(runs, 1);
}

TEST(CancellationTest, ADestroyedRegistrationNeverRuns) {
    CancellationSource source;
    int runs = 0;
    {
        auto registration = source.Token().Register([&] { ++runs; });
    }
    source.Cancel();
    EXPECT_EQ(runs, 0);
}

TEST(CancellationTest, DestroyingARegistrationWaitsForItsRunningAction) {
    CancellationSource source;
    std::atomic<bool> started{false};
    std::atomic<bool> finished{false};
    // Held by pointer so that the test can destroy it at a chosen moment, while the action is
    // still sleeping.
    auto registration = std::make_unique<CancellationRegistration>(source.Token().Register([&] {
        started = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
    }));
    std::thread canceller([&] { source.Cancel(); });
    while (!started.load()) std::this_thread::yield();
    // Must block until the action returns. Were it to return early, `finished` would still be
    // false, and an action could use data its owner had already freed.
    registration.reset();
    EXPECT_TRUE(finished.load());
    canceller.join();
}

TEST(CancellationTest, AnActionMayDropItsOwnRegistration) {
    CancellationSource source;
    CancellationRegistration registration;
    // The action destroys the registration it is running from. The wait for a running action must
    // not apply on that same thread, or the cancel would deadlock on itself.
    registration = source.Token().Register([&] { registration = {}; });
    source.Cancel();
    EXPECT_TRUE(source.IsCancellationRequested());
}

TEST(CancellationTest, LinkedSourcesCancelWithAnyParent) {
    for (int cancelled = 0; cancelled < 2; ++cancelled) {
        CancellationSource lifetime;
        CancellationSource window;
        // Two levels of links: `step` has `deadline` as its only parent and `deadline` has two.
        // Round 0 cancels `lifetime` and round 1 `window`, and either must reach `step` through
        // the middle source.
        auto deadline = CancellationSource::LinkedTo({lifetime.Token(), window.Token()});
        auto step = CancellationSource::LinkedTo({deadline.Token()});
        int stepActions = 0;
        auto registration = step.Token().Register([&] { ++stepActions; });
        (cancelled == 0 ? lifetime : window).Cancel();
        EXPECT_TRUE(deadline.IsCancellationRequested());
        EXPECT_TRUE(step.IsCancellationRequested());
        EXPECT_EQ(stepActions, 1);
    }
}

TEST(CancellationTest, CancellingALinkedSourceLeavesItsParentAndSiblings) {
    CancellationSource lifetime;
    auto send = CancellationSource::LinkedTo({lifetime.Token()});
    auto otherSend = CancellationSource::LinkedTo({lifetime.Token()});
    // Cancellation travels from parent to child only, so one send can be given up without ending
    // the others.
    send.Cancel();
    EXPECT_TRUE(send.IsCancellationRequested());
    EXPECT_FALSE(lifetime.IsCancellationRequested());
    EXPECT_FALSE(otherSend.IsCancellationRequested());
}

TEST(CancellationTest, ASourceLinkedToACancelledParentStartsCancelled) {
    CancellationSource lifetime;
    lifetime.Cancel();
    auto deadline = CancellationSource::LinkedTo({lifetime.Token()});
    EXPECT_TRUE(deadline.IsCancellationRequested());
}

TEST(CancellationTest, TokensReportAndThrow) {
    // A default token belongs to no source: it cannot be cancelled, and checking it does nothing.
    CancellationToken none;
    EXPECT_FALSE(none.CanBeCancelled());
    EXPECT_NO_THROW(none.ThrowIfCancelled());
    CancellationSource source;
    auto token = source.Token();
    EXPECT_TRUE(token.CanBeCancelled());
    EXPECT_NO_THROW(token.ThrowIfCancelled());
    source.Cancel();
    EXPECT_THROW(token.ThrowIfCancelled(), OperationCancelled);
}

TEST(CancellationTest, AFailingActionIsLoggedAndTheOthersStillRun) {
    asynctest::CapturedLog log;
    CancellationSource source;
    bool second = false;
    // Throws inside Cancel. The exception must be caught for this action alone, since one that
    // escaped would skip the remaining actions and reach the caller of Cancel.
    auto failing = source.Token().Register([] { throw std::runtime_error("close failed"); });
    auto other = source.Token().Register([&] { second = true; });
    source.Cancel();
    EXPECT_TRUE(second);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "cancellation action: std::runtime_error: close failed");
}

TEST(CancellationTest, ADeadlineNeedsAMainLoop) {
    CancellationSource source;
    // CancelAfter takes no loop as an argument, and this test creates none, so there is nothing to
    // fire the deadline.
    EXPECT_THROW(source.CancelAfter(1.0), std::logic_error);
}

}  // namespace
}  // namespace quorvel
