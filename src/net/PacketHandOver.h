#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/async/ConcurrentQueue.h"

namespace quorvel {

// Hands received packet texts from the receive loop to the main thread. The loop gathers the packets of one
// receive into a batch and publishes it with a single queue push; the reader takes the packets one at a time.
// A batch keeps its texts back to back in one buffer, and spent batches go back to the loop, so a steady stream
// allocates nothing per packet and takes the queue's locks once per batch.
//
// The counters are those of the packets: raised when a batch is published, before it becomes visible, and
// lowered by each read, after the packet is taken. One producer thread and one reader thread.
class PacketHandOver {
public:
    // Producer side. Packets and characters waiting, the unpublished batch included. The counters are read once
    // per batch: reads made meanwhile are not seen, so a limit can only be reached early, never late.
    std::int64_t WaitingPackets();
    std::int64_t WaitingCharacters();
    // A packet is added by appending its text to BatchText(), then calling Add with its length in characters
    // (16-bit text units); it is decoded in place, never copied on the way.
    std::string& BatchText() { return batch_.text; }
    void Add(std::int64_t units);
    // Makes the batch readable; nothing happens when it is empty.
    void Publish();

    // Reader side: the oldest published packet; false at once when none waits.
    bool TryRead(std::string& packet);

    std::int64_t QueuedPackets() const { return queuedPackets_.load(); }
    std::int64_t QueuedCharacters() const { return queuedCharacters_.load(); }
    // Packets published so far; only grows.
    std::int64_t ReceivedPackets() const { return receivedPackets_.load(); }

private:
    struct Batch {
        struct Entry {
            std::size_t end;  // where the packet's text ends in `text`
            std::int64_t units;
        };
        std::string text;
        std::vector<Entry> entries;
        std::int64_t units = 0;
    };

    void SeeCounters();  // once per batch, when it gets its first packet
    void TakeSpare();
    void Recycle(Batch&& batch);

    ConcurrentQueue<Batch> published_;
    ConcurrentQueue<Batch> spares_;

    // Producer only.
    Batch batch_;
    std::int64_t seenPackets_ = 0;
    std::int64_t seenCharacters_ = 0;

    // Reader only.
    Batch reading_;
    std::size_t next_ = 0;
    std::size_t offset_ = 0;

    std::atomic<std::int64_t> queuedPackets_{0};
    std::atomic<std::int64_t> queuedCharacters_{0};
    std::atomic<std::int64_t> receivedPackets_{0};
};

}  // namespace quorvel
