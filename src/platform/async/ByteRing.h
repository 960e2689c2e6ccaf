#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace quorvel {

// A bounded byte ring from one producer flow to one consumer thread, so that a thread that only receives can
// hand its bytes to another core and go straight back to receiving. The producer never blocks its thread: when
// its bytes do not fit it awaits room, which the consumer grants through the producer's executor. The consumer
// thread keeps looking for a short while after the ring empties, then sleeps until something comes; the producer
// makes a system call only to wake a sleeping consumer. Bytes come out in the order they went in.
class ByteRing {
public:
    explicit ByteRing(std::size_t capacity);
    ~ByteRing();
    ByteRing(const ByteRing&) = delete;
    ByteRing& operator=(const ByteRing&) = delete;

    // Producer: the free bytes from the write position up to the wrap or the oldest waiting byte, to be filled
    // in place; empty when the ring is full.
    std::span<std::uint8_t> Writable();
    // Producer: the first `count` bytes of what Writable returned now hold data, and go to the consumer.
    void Commit(std::size_t count);
    // Producer: completes once `count` bytes (at most the capacity) are free; OperationCancelled when `token`
    // fires first.
    Task<void> WaitForRoom(std::size_t count, CancellationToken token);
    // Producer: nothing more comes; the consumer takes what waits, then sees the end.
    void Finish();

    // Consumer: blocks until bytes wait and returns the oldest contiguous run of them; empty once the producer
    // has finished and everything was taken, or after Stop.
    std::span<const std::uint8_t> Wait();
    // Consumer: the first `count` bytes of the run Wait returned are done with.
    void Consume(std::size_t count);

    // Any thread: the consumer's Wait returns empty from now on, whatever still waits.
    void Stop();

private:
    struct Room;
    std::size_t Free() const;
    void Signal();
    // Completes the producer's wait for room when there is enough, or at once with `cancelled`.
    void GrantRoom(bool cancelled);

    std::vector<std::uint8_t> bytes_;
    alignas(64) std::atomic<std::size_t> written_{0};  // bytes written so far; raised by the producer
    alignas(64) std::atomic<std::size_t> read_{0};     // bytes consumed so far; raised by the consumer
    // Raised by every write, Finish and Stop; the consumer sleeps on it, saying so in sleeping_ first.
    alignas(64) std::atomic<std::uint32_t> events_{0};
    std::atomic<bool> sleeping_{false};
    std::atomic<bool> finished_{false};
    std::atomic<bool> stopped_{false};
    std::atomic<bool> roomWanted_{false};
    std::mutex roomMutex_;  // guards room_
    std::unique_ptr<Room> room_;
};

}  // namespace quorvel
