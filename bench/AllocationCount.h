#pragma once

// Counts every allocation through operator new, for benchmarks that report allocations per step. Include it in
// exactly one file of a benchmark program: it replaces the global operator new and delete, the nothrow forms too
// (temporary buffers of std::stable_sort take those; a sanitizer's own would not pair with the free() below).

// The counting operator new below pairs with free(); GCC cannot see that the replacement is consistent.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace quorvel::bench {

inline std::atomic<long> allocations{0};

// Allocations made since the program started.
inline long Allocations() {
    return allocations.load(std::memory_order_relaxed);
}

// The counter every benchmark of a frame reports, allocs_per_frame: the allocations made in the timed part of its
// frames, per frame, over the timed frames after its warm-up. Counted before the call, since the counter's entry
// allocates.
inline void ReportAllocationsPerFrame(benchmark::State& state, long allocations) {
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

}  // namespace quorvel::bench

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    quorvel::bench::allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size) {
    if (void* p = operator new(size, std::nothrow)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
