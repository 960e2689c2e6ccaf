#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace quorvel {

// Fixed-size byte buffers reused between operations instead of reallocated. Thread-safe; a lease may be returned
// on any thread and may outlive the pool.
class BufferPool {
public:
    static constexpr std::size_t DefaultBufferSize = 64 * 1024;

    // Keeps at most `maxIdle` returned buffers; beyond that, returned buffers are freed.
    explicit BufferPool(std::size_t bufferSize = DefaultBufferSize, std::size_t maxIdle = 16);

    // One buffer, its contents unspecified; goes back to the pool on destruction.
    class Lease {
    public:
        Lease(Lease&&) noexcept = default;
        Lease& operator=(Lease&& other) noexcept;
        ~Lease();

        std::span<std::uint8_t> Bytes() const { return {bytes_.get(), size_}; }

    private:
        friend class BufferPool;
        struct Pool;
        Lease(std::shared_ptr<Pool> pool, std::unique_ptr<std::uint8_t[]> bytes, std::size_t size);
        void Return();

        std::shared_ptr<Pool> pool_;
        std::unique_ptr<std::uint8_t[]> bytes_;
        std::size_t size_ = 0;
    };

    Lease Rent();
    std::size_t BufferSize() const;
    std::size_t IdleCount() const;

private:
    std::shared_ptr<Lease::Pool> pool_;
};

}  // namespace quorvel
