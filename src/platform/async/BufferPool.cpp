#include "platform/async/BufferPool.h"

#include <mutex>
#include <vector>

namespace quorvel {

struct BufferPool::Lease::Pool {
    // Spelled out: make_shared cannot initialise an aggregate from parentheses under every compiler we build with.
    Pool(std::size_t size, std::size_t most) : bufferSize(size), maxIdle(most) {}

    std::size_t bufferSize;
    std::size_t maxIdle;
    std::mutex mutex;
    std::vector<std::unique_ptr<std::uint8_t[]>> idle;
};

BufferPool::BufferPool(std::size_t bufferSize, std::size_t maxIdle)
    : pool_(std::make_shared<Lease::Pool>(bufferSize, maxIdle)) {}

BufferPool::Lease BufferPool::Rent() {
    std::unique_ptr<std::uint8_t[]> bytes;
    {
        std::lock_guard lock(pool_->mutex);
        if (!pool_->idle.empty()) {
            bytes = std::move(pool_->idle.back());
            pool_->idle.pop_back();
        }
    }
    if (!bytes) bytes = std::make_unique_for_overwrite<std::uint8_t[]>(pool_->bufferSize);
    return Lease(pool_, std::move(bytes), pool_->bufferSize);
}

std::size_t BufferPool::BufferSize() const {
    return pool_->bufferSize;
}

std::size_t BufferPool::IdleCount() const {
    std::lock_guard lock(pool_->mutex);
    return pool_->idle.size();
}

BufferPool::Lease::Lease(std::shared_ptr<Pool> pool, std::unique_ptr<std::uint8_t[]> bytes, std::size_t size)
    : pool_(std::move(pool)), bytes_(std::move(bytes)), size_(size) {}

BufferPool::Lease& BufferPool::Lease::operator=(Lease&& other) noexcept {
    if (this != &other) {
        Return();
        pool_ = std::move(other.pool_);
        bytes_ = std::move(other.bytes_);
        size_ = other.size_;
    }
    return *this;
}

BufferPool::Lease::~Lease() {
    Return();
}

void BufferPool::Lease::Return() {
    if (!bytes_) return;
    std::lock_guard lock(pool_->mutex);
    if (pool_->idle.size() < pool_->maxIdle) pool_->idle.push_back(std::move(bytes_));
    bytes_.reset();
}

}  // namespace quorvel
