/*
 * Tests the queue that carries received packets from a filling side to a reading side in batches.
 * The filling side asks for Room, appends to Batch and calls Publish; the reading side takes
 * single packets with TryRead. The tests follow the counters, the limits as the filling side sees
 * them, the reuse of batches, and the order of packets, first on one thread and then on two.
 */
#include "net/PacketHandOver.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

constexpr std::int64_t MaxPackets = 4096, MaxCharacters = 65536;

// As the receive loop adds a packet: the room first, then the text.
void Add(PacketHandOver& handOver, const std::string& text) {
    // The returned room is ignored, so a test can add more than the limits allow, such as the
    // packet of 100000 characters below.
    handOver.Room(MaxPackets, MaxCharacters);
    auto& batch = handOver.Batch();
    batch.text.insert(batch.text.end(), text.begin(), text.end());
    // The first argument is where the packet ends in the shared text, the second its own length.
    // After "ab" and "cde" these are 2 and 2, then 5 and 3.
    batch.Add(batch.text.size(), static_cast<std::int64_t>(text.size()));
}

// What the batch being filled may still take, as the decoder sees it.
std::pair<std::int64_t, std::int64_t> Left(PacketHandOver& handOver) {
    // Room does not subtract what the current batch already holds, so that is done here. With
    // "ab", "" and "cde" added, 3 packets and 5 characters come off.
    const auto room = handOver.Room(MaxPackets, MaxCharacters);
    const auto& batch = handOver.Batch();
    return {room.packets - static_cast<std::int64_t>(batch.entries.size()), room.characters - batch.units};
}

std::vector<std::string> ReadAll(PacketHandOver& handOver) {
    std::vector<std::string> packets;
    std::string packet;
    while (handOver.TryRead(packet)) packets.push_back(packet);
    return packets;
}

TEST(PacketHandOverTest, BatchesBecomeReadableWhenPublishedAndCountersFollowThePackets) {
    PacketHandOver handOver;
    std::string packet;
    EXPECT_FALSE(handOver.TryRead(packet));
    Add(handOver, "ab");
    Add(handOver, "");
    Add(handOver, "cde");
    EXPECT_FALSE(handOver.TryRead(packet));  // not published yet
    EXPECT_EQ(Left(handOver), std::make_pair(MaxPackets - 3, MaxCharacters - 5));
    // Packets count as received when they are published, not when they are added.
    EXPECT_EQ(handOver.ReceivedPackets(), 0);
    handOver.Publish();
    Add(handOver, "f");
    handOver.Publish();
    handOver.Publish();  // an empty batch publishes nothing
    EXPECT_EQ(handOver.QueuedPackets(), 4);
    EXPECT_EQ(handOver.QueuedCharacters(), 6);
    EXPECT_EQ(handOver.ReceivedPackets(), 4);

    ASSERT_TRUE(handOver.TryRead(packet));
    EXPECT_EQ(packet, "ab");
    EXPECT_EQ(handOver.QueuedPackets(), 3);
    EXPECT_EQ(handOver.QueuedCharacters(), 4);
    // The empty packet comes out as a packet of its own; the return value of TryRead, not the
    // text, tells that nothing is left.
    EXPECT_EQ(ReadAll(handOver), (std::vector<std::string>{"", "cde", "f"}));
    EXPECT_EQ(handOver.QueuedPackets(), 0);
    EXPECT_EQ(handOver.QueuedCharacters(), 0);
    EXPECT_EQ(handOver.ReceivedPackets(), 4);
}

// While "z" is being added, the room still counts the published "xy", hence 2 packets and 3
// characters less. After the next Publish the read of "xy" has been taken into account, and just
// "z" is left: 1 and 1.
TEST(PacketHandOverTest, ReadsDuringABatchShowInTheNextOneOnly) {
    PacketHandOver handOver;
    Add(handOver, "xy");
    handOver.Publish();
    Add(handOver, "z");
    std::string packet;
    ASSERT_TRUE(handOver.TryRead(packet));
    // The read is not seen within the batch: the limit comes early, never late.
    EXPECT_EQ(Left(handOver), std::make_pair(MaxPackets - 2, MaxCharacters - 3));
    handOver.Publish();
    EXPECT_EQ(Left(handOver), std::make_pair(MaxPackets - 1, MaxCharacters - 1));
}

TEST(PacketHandOverTest, RecycledBatchesCarryNothingOver) {
    PacketHandOver handOver;
    std::vector<std::string> expected;
    for (int round = 0; round < 50; ++round) {
        // A large packet now and then: its batch is dropped rather than kept.
        const int count = round % 7 + 1;
        for (int i = 0; i < count; ++i) {
            const std::string text =
                round % 10 == 3 && i == 0 ? std::string(100000, 'L') : std::to_string(round) + ":" + std::to_string(i);
            Add(handOver, text);
            expected.push_back(text);
        }
        handOver.Publish();
        // Reading every third round lets up to three batches wait together. Round 48 is the last
        // one read here, so the packets of round 49 are left for the check after the loop.
        if (round % 3 == 0) {
            auto read = ReadAll(handOver);
            ASSERT_EQ(read, std::vector<std::string>(expected.begin(), expected.end())) << round;
            expected.clear();
        }
    }
    EXPECT_EQ(ReadAll(handOver), expected);
    EXPECT_EQ(handOver.QueuedCharacters(), 0);
}

TEST(PacketHandOverTest, PacketsWaitInTheBatchWhileNoMoreBatchesCanTravel) {
    PacketHandOver handOver;
    std::vector<std::string> expected;
    for (int i = 0; i < 1000; ++i) {  // far more publishes than batches can be on their way
        expected.push_back(std::to_string(i));
        Add(handOver, expected.back());
        handOver.Publish();
    }
    // Publish may leave packets in the batch when it cannot pass it on. Those sent and those held
    // back must still add up to 1000, with none lost or counted twice.
    EXPECT_EQ(handOver.ReceivedPackets() + static_cast<std::int64_t>(handOver.Batch().entries.size()), 1000);
    EXPECT_EQ(Left(handOver).first, MaxPackets - 1000);  // the limit counts them all the same
    auto read = ReadAll(handOver);
    handOver.Publish();  // room again: the rest travels
    for (auto& packet : ReadAll(handOver)) read.push_back(packet);
    EXPECT_EQ(read, expected);
    EXPECT_EQ(handOver.QueuedPackets(), 0);
    EXPECT_EQ(handOver.ReceivedPackets(), 1000);
}

TEST(PacketHandOverTest, AReaderOnAnotherThreadGetsEveryPacketInOrder) {
    constexpr int Packets = 20000;
    PacketHandOver handOver;
    std::thread producer([&] {
        for (int i = 0; i < Packets; ++i) {
            Add(handOver, std::to_string(i));
            if (i % 37 == 0) handOver.Publish();
        }
        // The loop publishes last at 19980, so 19 packets are still in the batch. Without this
        // call the reader would wait for them forever.
        handOver.Publish();
    });
    int next = 0;
    std::string packet;
    while (next < Packets) {
        if (!handOver.TryRead(packet)) {
            std::this_thread::yield();
            continue;
        }
        ASSERT_EQ(packet, std::to_string(next));
        ++next;
    }
    // Joined before the counters are compared, so the producer can no longer change them.
    producer.join();
    EXPECT_FALSE(handOver.TryRead(packet));
    EXPECT_EQ(handOver.QueuedPackets(), 0);
    EXPECT_EQ(handOver.ReceivedPackets(), Packets);
}

}  // namespace
}  // namespace quorvel
