#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "net/PacketBatch.h"

namespace quorvel {

// Hands received packet texts from the receive loop to the main thread. The loop gathers the packets of one
// receive into a batch and publishes it; the reader takes the packets one at a time. Batches travel through
// lock-free rings between the one producer thread and the one reader thread, and spent batches go back to the
// loop, so a steady stream allocates nothing per packet and neither thread ever waits for the other.
//
// The counters are those of the packets: raised when a batch is published, before it becomes visible, and
// lowered by each read, after the packet is taken.
class PacketHandOver {
public:
    PacketHandOver();
    ~PacketHandOver();
    PacketHandOver(const PacketHandOver&) = delete;
    PacketHandOver& operator=(const PacketHandOver&) = delete;

    // Producer side: the batch being filled, and the room it has under the given limits of waiting packets and
    // characters. The counters are read once per batch, when it is empty: reads made meanwhile are not seen, so
    // a limit can only be reached early, never late.
    PacketBatch& Batch() { return *batch_; }
    PacketRoom Room(std::int64_t maxPackets, std::int64_t maxCharacters);
    // Makes the batch readable; nothing happens when it is empty. When the reader is so far behind that no
    // batch more can travel, the packets stay in this batch, and the next ones join them.
    void Publish();

    // Reader side: the oldest published packet; false at once when none waits.
    bool TryRead(std::string& packet);

    std::int64_t QueuedPackets() const { return queuedPackets_.load(); }
    std::int64_t QueuedCharacters() const { return queuedCharacters_.load(); }
    // Packets published so far; only grows.
    std::int64_t ReceivedPackets() const { return receivedPackets_.load(); }

private:
    struct Rings;
    std::unique_ptr<Rings> rings_;

    // Producer only.
    std::unique_ptr<PacketBatch> batch_;
    std::int64_t seenPackets_ = 0;
    std::int64_t seenCharacters_ = 0;

    // Reader only.
    alignas(64) std::unique_ptr<PacketBatch> reading_;
    std::size_t next_ = 0;
    std::size_t offset_ = 0;

    alignas(64) std::atomic<std::int64_t> queuedPackets_{0};
    std::atomic<std::int64_t> queuedCharacters_{0};
    alignas(64) std::atomic<std::int64_t> receivedPackets_{0};
};

}  // namespace quorvel
