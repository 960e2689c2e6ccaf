// Frame codec throughput beside memcpy of the same bytes in the same run, and allocations per packet.
//
// Decoding is the receive loop's: a stream of server frames of more than 1 MiB, fed to the frame decoder in the
// reads the loop takes (a TLS record's worth), every packet decoded into a batch that is emptied after each read as the
// hand-over recycles it. Its peers, timed in the same iterations, copy the same stream with memcpy: in the same
// reads into one read buffer, and frame by frame into one packet buffer.
//
// Beside them, the walk over the chunk headers alone, which decodes and writes nothing: the one step no decoder
// of these frames can leave out, since where a chunk begins is known only from the header before it. It shows
// how far below memcpy of whole reads (ten bytes or more per cycle, the cache's own speed) any decoding of
// these frames stays: here the walk itself reaches 0.08 of it with numeric packets (two chunks and a frame end in
// 20 bytes), 0.18 with text ones and 0.04 with alternating chunks, while decoding reaches 0.06, 0.06 and 0.03. The
// decoder's share of memcpy frame by frame, which pays a call per frame as the decoder pays its work per frame, is the
// closer measure of what is left to gain.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// TextAlternating: the text packets with a new chunk at every change between packable and other characters, as
// a server that does not mind its bytes writes them (about four times the chunks).
enum Kind { Numeric, Text, Mixed, TextAlternating };

struct Stream {
    std::vector<std::uint8_t> bytes;
    std::size_t packets = 0;
    std::vector<std::pair<std::size_t, std::size_t>> frames;  // where each frame starts, and its length
};

Stream Made(const std::vector<std::string>& packets, testserver::Chunking chunking = testserver::Chunking::Smallest) {
    Stream s;
    s.bytes = bench::ServerStream(packets, StreamBytes, &s.packets, chunking);
    for (std::size_t at = 0; at < s.bytes.size();) {
        const auto end =
            static_cast<std::size_t>(std::find(s.bytes.begin() + at, s.bytes.end(), 0xFF) - s.bytes.begin());
        s.frames.emplace_back(at, end - at);
        at = end + 1;
    }
    return s;
}

const Stream& StreamOf(std::int64_t kind) {
    static const Stream streams[] = {Made(bench::NumericPackets), Made(bench::TextPackets), Made(bench::MixedPackets()),
                                     Made(bench::TextPackets, testserver::Chunking::Alternating)};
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

// The peers: the stream copied in the same reads into one read buffer (the copy the WebSocket makes before the
// decoder sees the bytes), and each frame's bytes copied into one reused packet buffer.
void CopyReads(std::vector<std::uint8_t>& read, const std::vector<std::uint8_t>& stream) {
    for (std::size_t at = 0; at < stream.size(); at += ReadBytes) {
        std::memcpy(read.data(), stream.data() + at, std::min(ReadBytes, stream.size() - at));
        benchmark::DoNotOptimize(read.data());
        benchmark::ClobberMemory();
    }
}

void CopyFrames(std::vector<std::uint8_t>& packet, const Stream& stream) {
    for (const auto& [at, size] : stream.frames) {
        std::memcpy(packet.data(), stream.bytes.data() + at, size);
        benchmark::DoNotOptimize(packet.data());
        benchmark::ClobberMemory();
    }
}

// The chunk headers of the stream in turn, frame ends among them.
void WalkHeaders(const std::vector<std::uint8_t>& stream) {
    std::size_t characters = 0;
    for (const std::uint8_t* p = stream.data(); p < stream.data() + stream.size();) {
        const std::uint8_t header = *p++;
        if (header == GameProtocol::FrameEnd) continue;
        const std::size_t count = header & GameProtocol::ChunkCountMask;
        characters += count;
        p += (header & GameProtocol::PackedChunk) ? (count + 1) / 2 : count;
    }
    benchmark::DoNotOptimize(characters);
}

using Seconds = std::chrono::duration<double>;

template <class Pass>
Seconds Timed(Pass&& pass) {
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::steady_clock::now() - start;
}

// Each iteration decodes the stream once and copies it once in either way, so that the decoder's share of each
// copy's speed is taken pass beside pass, whatever the machine does meanwhile.
void BM_DecodeStream(benchmark::State& state) {
    const auto& stream = StreamOf(state.range(0));
    GameFrameDecoder decoder(GameConnection::MaxPacketBytes);
    PacketBatch batch;
    std::vector<std::uint8_t> read(ReadBytes), packet(GameConnection::MaxPacketBytes);
    DecodeOnce(decoder, batch, stream.bytes);  // warm-up: the batch and the decoder's buffer reach their sizes
    Seconds decoding{}, copyingReads{}, copyingFrames{}, walking{};
    const long before = bench::Allocations();
    for (auto _ : state) {
        decoding += Timed([&] { DecodeOnce(decoder, batch, stream.bytes); });
        // Each copy is timed on its second pass, as warm as the decoder that runs again and again.
        state.PauseTiming();
        CopyReads(read, stream.bytes);
        copyingReads += Timed([&] { CopyReads(read, stream.bytes); });
        CopyFrames(packet, stream);
        copyingFrames += Timed([&] { CopyFrames(packet, stream); });
        walking += Timed([&] { WalkHeaders(stream.bytes); });
        state.ResumeTiming();
    }
    const long allocated = bench::Allocations() - before;  // before the counters below allocate their entries
    const auto packets = static_cast<double>(stream.packets) * static_cast<double>(state.iterations());
    const auto bytes = static_cast<double>(stream.bytes.size()) * static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
    state.counters["packets_per_s"] = benchmark::Counter(packets, benchmark::Counter::kIsRate);
    state.counters["allocs_per_packet"] = static_cast<double>(allocated) / packets;
    state.counters["memcpy_reads_GBps"] = bytes / copyingReads.count() / 1e9;
    state.counters["memcpy_frames_GBps"] = bytes / copyingFrames.count() / 1e9;
    state.counters["of_memcpy_reads"] = copyingReads / decoding;
    state.counters["of_memcpy_frames"] = copyingFrames / decoding;
    state.counters["header_walk_of_memcpy_reads"] = copyingReads / walking;
}
BENCHMARK(BM_DecodeStream)->ArgName("numeric_text_mixed_alternating")->DenseRange(Numeric, TextAlternating);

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
