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
// thread sleeps while nothing waits. Bytes come out in the order they went in.
class ByteRing {
public:
    explicit ByteRing(std::size_t capacity);
    ~ByteRing();
    ByteRing(const ByteRing&) = delete;
    ByteRing& operator=(const ByteRing&) = delete;

    // Producer: copies all of `bytes` in, or nothing and false when they do not fit now.
    bool TryWrite(std::span<const std::uint8_t> bytes);
    // Producer: completes once `count` bytes (at most the capacity) fit; OperationCancelled when `token` fires
    // first.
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
    // Raised by every write, Finish and Stop; the consumer sleeps on it.
    alignas(64) std::atomic<std::uint32_t> events_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> stopped_{false};
    std::atomic<bool> roomWanted_{false};
    std::mutex roomMutex_;  // guards room_
    std::unique_ptr<Room> room_;
};

}  // namespace quorvel
