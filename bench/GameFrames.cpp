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
// these frames stays: here the walk itself reaches 0.07 of it with numeric packets (two chunks and a frame end in
// 20 bytes), 0.16 with text ones and 0.03 with alternating chunks, while decoding reaches 0.07, 0.09 and 0.03. The
// decoder's share of memcpy frame by frame, which pays a call per frame as the decoder pays its work per frame, is the
// closer measure of what is left to gain: 0.59 with numeric packets, 0.28 with text ones. More than a quarter of
// the text packets' decoding goes to checking and counting the UTF-8 of the frames outside ASCII; without it their
// share would be about 0.37.
//
// The second walk finds the frame ends of each read first (no data byte of a valid frame is one) and walks each
// frame from its known start, so that the frames' chains no longer wait for each other. It reaches 0.10 with
// numeric packets, 0.15 with text ones and 0.04 with alternating chunks: what it wins on the chain, the search
// for the ends gives back. The decoder is not held by the chain but by its work per chunk and per frame: under
// callgrind it takes about 120 instructions a numeric packet where the walk takes 34, so decoding the frames two
// or four at a time from their ends, tried, ran slower than this one pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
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

// The chunk headers of [p, end) in turn, frame ends among them; returns their characters.
std::size_t WalkHeaders(const std::uint8_t* p, const std::uint8_t* end) {
    std::size_t characters = 0;
    while (p < end) {
        const std::uint8_t header = *p++;
        if (header == GameProtocol::FrameEnd) continue;
        const std::size_t count = header & GameProtocol::ChunkCountMask;
        characters += count;
        p += (header & GameProtocol::PackedChunk) ? (count + 1) / 2 : count;
    }
    return characters;
}

void WalkStream(const std::vector<std::uint8_t>& stream) {
    benchmark::DoNotOptimize(WalkHeaders(stream.data(), stream.data() + stream.size()));
}

// The same walk with the frame ends of each read found first, sixteen bytes at a time, and every frame then
// walked from its known start: the frames' chains of headers no longer wait for each other. Walking two or four
// frames explicitly in turn measures the same here: the processor already overlaps them.
void WalkFromFrameEnds(const std::vector<std::uint8_t>& stream, std::vector<std::uint32_t>& ends) {
    using Block = std::uint8_t __attribute__((vector_size(16)));
    std::size_t characters = 0;
    for (std::size_t at = 0; at < stream.size(); at += ReadBytes) {
        const std::uint8_t* const read = stream.data() + at;
        const std::size_t size = std::min(ReadBytes, stream.size() - at);
        std::size_t found = 0;
        const auto take = [&](std::size_t i, std::size_t bytes) {
            Block block{};
            std::memcpy(&block, read + i, bytes);
            const auto hits = (Block)(block == GameProtocol::FrameEnd);
            std::uint64_t halves[2];
            std::memcpy(halves, &hits, sizeof halves);
            for (std::size_t half = 0; half < 2; ++half) {
                for (auto lanes = halves[half] & 0x8080808080808080; lanes != 0; lanes &= lanes - 1) {
                    ends[found++] = static_cast<std::uint32_t>(i + 8 * half + std::countr_zero(lanes) / 8);
                }
            }
        };
        std::size_t i = 0;
        for (; i + sizeof(Block) <= size; i += sizeof(Block)) take(i, sizeof(Block));
        if (i < size) take(i, size - i);
        for (std::size_t frame = 0, from = 0; frame < found; from = ends[frame++] + 1) {
            characters += WalkHeaders(read + from, read + ends[frame]);
        }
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
    Seconds decoding{}, copyingReads{}, copyingFrames{}, walking{}, walkingFromEnds{};
    std::vector<std::uint32_t> ends(ReadBytes);
    const long before = bench::Allocations();
    for (auto _ : state) {
        decoding += Timed([&] { DecodeOnce(decoder, batch, stream.bytes); });
        // Each copy is timed on its second pass, as warm as the decoder that runs again and again.
        state.PauseTiming();
        CopyReads(read, stream.bytes);
        copyingReads += Timed([&] { CopyReads(read, stream.bytes); });
        CopyFrames(packet, stream);
        copyingFrames += Timed([&] { CopyFrames(packet, stream); });
        walking += Timed([&] { WalkStream(stream.bytes); });
        walkingFromEnds += Timed([&] { WalkFromFrameEnds(stream.bytes, ends); });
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
    state.counters["walk_from_frame_ends_of_memcpy_reads"] = copyingReads / walkingFromEnds;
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
