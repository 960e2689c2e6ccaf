// Frame codec throughput beside memcpy of the same bytes in the same run, and allocations per decoded packet.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "net/GameProtocol.h"
#include "testserver/ServerFrameCodec.h"

namespace {

using quorvel::GameProtocol::DecodeGameFrame;
using quorvel::GameProtocol::EncodeGameFrame;

// A typical movement/status packet, and one with player text that needs raw chunks.
const std::string NumericPacket = "mv 1 123456 45 67 12 0 0|1|2 -1 3.5 100 200 300";
const std::string TextPacket = "say 1 123456 0 Bonjour \xC3\xA0 tous, qui vient au donjon ce soir ?";

const std::string& Packet(int which) {
    return which == 0 ? NumericPacket : TextPacket;
}

void BM_DecodeGameFrame(benchmark::State& state) {
    const auto frame = quorvel::testserver::EncodeServerFrame(Packet(static_cast<int>(state.range(0))));
    std::string text;
    DecodeGameFrame(frame, frame.size(), text);  // warm the reused text
    const long before = quorvel::bench::Allocations();
    for (auto _ : state) {
        DecodeGameFrame(frame, frame.size(), text);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
    state.counters["allocs_per_packet"] =
        static_cast<double>(quorvel::bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DecodeGameFrame)->Arg(0)->Arg(1);

void BM_EncodeGameFrame(benchmark::State& state) {
    const std::string& packet = Packet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto frame = EncodeGameFrame(packet, 4321);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (packet.size() + 1)));
}
BENCHMARK(BM_EncodeGameFrame)->Arg(0)->Arg(1);

// The same byte counts through memcpy: the decode frame's bytes, and the encode's packet plus newline
// into a fresh buffer as the encoder makes one.
void BM_MemcpyDecodeBytes(benchmark::State& state) {
    const auto frame = quorvel::testserver::EncodeServerFrame(Packet(static_cast<int>(state.range(0))));
    std::vector<std::uint8_t> out(frame.size());
    for (auto _ : state) {
        std::memcpy(out.data(), frame.data(), frame.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * frame.size()));
}
BENCHMARK(BM_MemcpyDecodeBytes)->Arg(0)->Arg(1);

void BM_MemcpyEncodeBytes(benchmark::State& state) {
    const std::string& packet = Packet(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<std::uint8_t> out(packet.size() + 1);
        std::memcpy(out.data(), packet.data(), packet.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (packet.size() + 1)));
}
BENCHMARK(BM_MemcpyEncodeBytes)->Arg(0)->Arg(1);

}  // namespace
