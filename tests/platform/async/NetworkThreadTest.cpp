/*
 * Checks that actions posted to a NetworkThread run on that thread in posting order, and that one
 * which throws is logged without stopping those behind it. The last action in each test sets an
 * atomic flag, and the test polls that flag before it looks at any result.
 */
#include "platform/async/NetworkThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "AsyncTesting.h"

namespace quorvel {
namespace {

TEST(NetworkThreadTest, PostedActionsRunOnTheNetworkThreadInOrder) {
    NetworkThread network;
    EXPECT_FALSE(network.IsNetworkThread());
    // A plain vector needs no lock: the main thread reads it only after seeing done, which is
    // stored after the last push.
    std::vector<int> ran;
    std::atomic<bool> allOnNetworkThread{true};
    std::atomic<bool> done{false};
    for (int i = 0; i < 3; ++i)
        network.Post([&, i] {
            allOnNetworkThread = allOnNetworkThread && network.IsNetworkThread();
            ran.push_back(i);
        });
    network.Post([&] { done = true; });
    ASSERT_TRUE(asynctest::RepeatUntil([] {}, [&] { return done.load(); }));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(allOnNetworkThread);
}

TEST(NetworkThreadTest, AFailingActionIsLoggedAndTheThreadGoesOn) {
    asynctest::CapturedLog log;
    std::atomic<bool> later{false};
    {
        NetworkThread network;
        network.Post([] { throw std::runtime_error("socket gone"); });
        network.Post([&] { later = true; });
        ASSERT_TRUE(asynctest::RepeatUntil([] {}, [&] { return later.load(); }));
    }
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, "network thread: std::runtime_error: socket gone");
}

}  // namespace
}  // namespace quorvel
