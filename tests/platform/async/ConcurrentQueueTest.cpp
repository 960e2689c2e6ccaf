/*
 * Checks ConcurrentQueue's order and its counters, first on one thread with known weights, then
 * with four producers against one consumer. Count and Weight follow what is waiting, while
 * TotalPushed keeps growing and is not lowered by a pop.
 */
#include "platform/async/ConcurrentQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

TEST(ConcurrentQueueTest, CountersFollowWhatIsWaiting) {
    ConcurrentQueue<std::string> queue;
    // The weight is the text length: 5 + 1 + 6 = 12, and 7 once "hello" is popped.
    for (std::string text : {"hello", "a", "world!"}) queue.Push(text, static_cast<std::int64_t>(text.size()));
    EXPECT_EQ(queue.Count(), 3);
    EXPECT_EQ(queue.Weight(), 12);
    std::string text;
    ASSERT_TRUE(queue.TryPop(text));
    EXPECT_EQ(text, "hello");
    EXPECT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.Weight(), 7);
    EXPECT_EQ(queue.TotalPushed(), 3);
    ASSERT_TRUE(queue.TryPop(text));
    ASSERT_TRUE(queue.TryPop(text));
    EXPECT_FALSE(queue.TryPop(text));
    // The failed pop left the variable as it was.
    EXPECT_EQ(text, "world!");
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.Weight(), 0);
    EXPECT_EQ(queue.TotalPushed(), 3);
}

TEST(ConcurrentQueueTest, EachProducersItemsArriveInOrderAndNoneIsLost) {
    constexpr int Producers = 4;
    constexpr int PerProducer = 20000;
    ConcurrentQueue<std::pair<int, int>> queue;
    std::vector<std::thread> producers;
    for (int p = 0; p < Producers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < PerProducer; ++i) queue.Push({p, i}, 1);
        });
    std::vector<int> next(Producers, 0);
    int received = 0;
    while (received < Producers * PerProducer) {
        std::pair<int, int> item;
        if (!queue.TryPop(item)) continue;
        // Items of different producers may interleave, but those of one must arrive as 0, 1, 2 and
        // so on; a lost or repeated item breaks the sequence.
        ASSERT_EQ(item.second, next[item.first]);
        ++next[item.first];
        ++received;
        // Checked while producers are still pushing: an item popped before its push was counted
        // could take the count below zero.
        ASSERT_GE(queue.Count(), 0);
    }
    for (auto& producer : producers) producer.join();
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(queue.Weight(), 0);
    EXPECT_EQ(queue.TotalPushed(), Producers * PerProducer);
}

}  // namespace
}  // namespace quorvel
