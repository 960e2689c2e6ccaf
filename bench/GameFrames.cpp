// Frame codec throughput beside memcpy of the same bytes in the same run, and allocations per packet.
//
// Decoding is the receive loop's: a stream of server frames of more than 1 MiB, fed to the frame decoder in the
// 4096-byte reads the loop takes, every packet decoded into a batch that is emptied after each read as the
// hand-over recycles it. Its peer copies the same stream in the same reads into one read buffer, which is the
// copy the WebSocket makes before the decoder sees the bytes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "AllocationCount.h"
#include "ServerPackets.h"
#include "net/GameConnection.h"
#include "net/GameFrameDecoder.h"
#include "net/GameProtocol.h"

namespace {

using namespace quorvel;

constexpr std::size_t StreamBytes = std::size_t{1} << 20;
constexpr std::size_t ReadBytes = GameConnection::ReceiveBufferBytes;

enum Kind { Numeric, Text, Mixed };

struct Stream {
    std::vector<std::uint8_t> bytes;
    std::size_t packets = 0;
    std::vector<std::pair<std::size_t, std::size_t>> frames;  // where each frame starts, and its length
};

Stream Made(const std::vector<std::string>& packets) {
    Stream s;
    s.bytes = bench::ServerStream(packets, StreamBytes, &s.packets);
    for (std::size_t at = 0; at < s.bytes.size();) {
        const auto end = static_cast<std::size_t>(std::find(s.bytes.begin() + at, s.bytes.end(), 0xFF) - s.bytes.begin());
        s.frames.emplace_back(at, end - at);
        at = end + 1;
    }
    return s;
}

const Stream& StreamOf(std::int64_t kind) {
    static const Stream streams[] = {Made(bench::NumericPackets), Made(bench::TextPackets),
                                     Made(bench::MixedPackets())};
    return streams[kind];
}

void DecodeOnce(GameFrameDecoder& decoder, PacketBatch& batch, const std::vector<std::uint8_t>& stream) {
    constexpr PacketRoom Unbounded{INT64_MAX, INT64_MAX};
    for (std::size_t at = 0; at < stream.size(); at += ReadBytes) {
        const std::size_t size = std::min(ReadBytes, stream.size() - at);
        if (!decoder.Feed(std::span(stream).subspan(at, size), batch, Unbounded)) std::abort();
        benchmark::DoNotOptimize(batch.text.data());
        batch.Clear();
    }
}

void BM_DecodeStream(benchmark::State& state) {
    const auto& stream = StreamOf(state.range(0));
    GameFrameDecoder decoder(GameConnection::MaxPacketBytes);
    PacketBatch batch;
    DecodeOnce(decoder, batch, stream.bytes);  // warm-up: the batch and the decoder's buffer reach their sizes
    const long before = bench::Allocations();
    for (auto _ : state) DecodeOnce(decoder, batch, stream.bytes);
    const long allocated = bench::Allocations() - before;  // before the counters below allocate their entries
    const auto packets = static_cast<double>(stream.packets) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.bytes.size()));
    state.counters["packets_per_s"] = benchmark::Counter(packets, benchmark::Counter::kIsRate);
    state.counters["allocs_per_packet"] = static_cast<double>(allocated) / packets;
}
BENCHMARK(BM_DecodeStream)->ArgName("numeric_text_mixed")->DenseRange(Numeric, Mixed);

void BM_MemcpyStream(benchmark::State& state) {
    const auto& stream = StreamOf(state.range(0)).bytes;
    std::vector<std::uint8_t> read(ReadBytes);
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += ReadBytes) {
            std::memcpy(read.data(), stream.data() + at, std::min(ReadBytes, stream.size() - at));
            benchmark::DoNotOptimize(read.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}
BENCHMARK(BM_MemcpyStream)->ArgName("numeric_text_mixed")->DenseRange(Numeric, Mixed);

// The same stream frame by frame: each frame's bytes copied into one reused packet buffer.
void BM_MemcpyFrames(benchmark::State& state) {
    const auto& stream = StreamOf(state.range(0));
    std::vector<std::uint8_t> packet(GameConnection::MaxPacketBytes);
    for (auto _ : state) {
        for (const auto& [at, size] : stream.frames) {
            std::memcpy(packet.data(), stream.bytes.data() + at, size);
            benchmark::DoNotOptimize(packet.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.bytes.size()));
}
BENCHMARK(BM_MemcpyFrames)->ArgName("numeric_text_mixed")->DenseRange(Numeric, Mixed);

// Encoding one client packet (a move, a chat line) beside memcpy of its bytes and newline into a fresh buffer as
// the encoder makes one.
const std::string& ClientPacket(std::int64_t which) {
    static const std::string packets[] = {"walk 45 67 1 12", "say Bonjour \xC3\xA0 tous, qui vient au donjon ?"};
    return packets[which];
}

void BM_EncodeGameFrame(benchmark::State& state) {
    const std::string& packet = ClientPacket(state.range(0));
    for (auto _ : state) {
        auto frame = GameProtocol::EncodeGameFrame(packet, 4321);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * (packet.size() + 1)));
}
BENCHMARK(BM_EncodeGameFrame)->Arg(0)->Arg(1);

void BM_MemcpyEncodeBytes(benchmark::State& state) {
    const std::string& packet = ClientPacket(state.range(0));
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
