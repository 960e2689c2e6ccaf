#pragma once

#include <memory>

#include "platform/async/CancellationToken.h"
#include "platform/async/Task.h"

namespace quorvel {

// An asynchronous lock with one permit, granted in request order: what a holder sends goes out back to back.
// Usable from flows on any executor; the guard may be released on any thread.
class AsyncLock {
public:
    class [[nodiscard]] Guard {
    public:
        Guard(Guard&& other) noexcept;
        Guard& operator=(Guard&& other) noexcept;
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;
        ~Guard();

    private:
        friend class AsyncLock;
        explicit Guard(AsyncLock& lock) : lock_(&lock) {}
        AsyncLock* lock_;
    };

    AsyncLock();
    ~AsyncLock();
    AsyncLock(const AsyncLock&) = delete;
    AsyncLock& operator=(const AsyncLock&) = delete;

    // Completes holding the permit; fails with OperationCancelled, without taking it, when `token` fires first.
    Task<Guard> Acquire(CancellationToken token = {});

private:
    void Release();

    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace quorvel
