// Hand-over from the network thread to the main loop, the way received packets travel: the network thread
// produces, the benchmark thread plays the main loop, polling and draining. Each iteration moves one batch.

#include <benchmark/benchmark.h>

#include <cstring>
#include <optional>
#include <string>

#include "platform/async/BufferPool.h"
#include "platform/async/ConcurrentQueue.h"
#include "platform/async/MainLoop.h"
#include "platform/async/NetworkThread.h"
#include "platform/core/Clock.h"

namespace quorvel {
namespace {

void ReportPerItem(benchmark::State& state, std::int64_t batch) {
    state.SetItemsProcessed(state.iterations() * batch);
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations() * batch),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Packet texts through the FIFO with their lengths as weight, as the receive loop queues them.
void BM_QueueNetworkToMain(benchmark::State& state) {
    const auto batch = state.range(0);
    const std::string text(static_cast<std::size_t>(state.range(1)), 'x');
    ManualClock clock;
    MainLoop loop(clock);
    NetworkThread network;
    ConcurrentQueue<std::string> queue;
    for (auto _ : state) {
        network.Post([&] {
            for (std::int64_t i = 0; i < batch; ++i) queue.Push(text, static_cast<std::int64_t>(text.size()));
        });
        std::int64_t received = 0;
        std::string packet;
        while (received < batch) {
            loop.Poll();
            while (queue.TryPop(packet)) ++received;
        }
        benchmark::DoNotOptimize(packet.data());
    }
    ReportPerItem(state, batch);
}
BENCHMARK(BM_QueueNetworkToMain)->Args({1, 64})->Args({256, 64})->Args({4096, 64})->UseRealTime();

// The same FIFO with no second thread: the cost of a push and a pop (and the text's copy) without contention.
void BM_QueueOneThread(benchmark::State& state) {
    const auto batch = state.range(0);
    const std::string text(static_cast<std::size_t>(state.range(1)), 'x');
    ConcurrentQueue<std::string> queue;
    std::string packet;
    for (auto _ : state) {
        for (std::int64_t i = 0; i < batch; ++i) queue.Push(text, static_cast<std::int64_t>(text.size()));
        while (queue.TryPop(packet)) benchmark::DoNotOptimize(packet.data());
    }
    ReportPerItem(state, batch);
}
BENCHMARK(BM_QueueOneThread)->Args({256, 64});

// Pooled receive buffers: rented and filled on the network thread, queued, dropped (returned) on the main loop.
void BM_BufferPoolNetworkToMain(benchmark::State& state) {
    const auto batch = state.range(0);
    const auto filled = static_cast<std::size_t>(state.range(1));
    ManualClock clock;
    MainLoop loop(clock);
    NetworkThread network;
    BufferPool pool;
    ConcurrentQueue<std::optional<BufferPool::Lease>> queue;
    for (auto _ : state) {
        network.Post([&] {
            for (std::int64_t i = 0; i < batch; ++i) {
                auto lease = pool.Rent();
                std::memset(lease.Bytes().data(), 0x5a, filled);
                queue.Push(std::move(lease), static_cast<std::int64_t>(filled));
            }
        });
        std::int64_t received = 0;
        std::optional<BufferPool::Lease> lease;
        while (received < batch) {
            loop.Poll();
            while (queue.TryPop(lease)) {
                benchmark::DoNotOptimize(lease->Bytes()[filled - 1]);
                lease.reset();
                ++received;
            }
        }
    }
    ReportPerItem(state, batch);
}
BENCHMARK(BM_BufferPoolNetworkToMain)->Args({1, 4096})->Args({256, 4096})->Args({4096, 4096})->UseRealTime();

// For comparison: the same hand-over as one main-loop post per item instead of the FIFO.
void BM_PostNetworkToMain(benchmark::State& state) {
    const auto batch = state.range(0);
    ManualClock clock;
    MainLoop loop(clock);
    NetworkThread network;
    for (auto _ : state) {
        std::int64_t received = 0;
        network.Post([&] {
            for (std::int64_t i = 0; i < batch; ++i) loop.Post([&received] { ++received; });
        });
        while (received < batch) loop.Poll();
    }
    ReportPerItem(state, batch);
}
BENCHMARK(BM_PostNetworkToMain)->Arg(1)->Arg(256)->Arg(4096)->UseRealTime();

}  // namespace
}  // namespace quorvel
