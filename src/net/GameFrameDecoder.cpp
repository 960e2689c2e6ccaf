#include "net/GameFrameDecoder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "net/GameFrameChunks.h"

namespace quorvel {
namespace {

using namespace GameProtocol;

bool HasFrameEnd(const std::uint8_t* p, const std::uint8_t* end) {
    return std::memchr(p, FrameEnd, static_cast<std::size_t>(end - p)) != nullptr;
}

// Adds the frame `run` decoded into text[start, ...), made well-formed first when it is not ASCII; false, adding
// nothing, when it is invalid or the batch has no room for it.
bool Commit(PacketBatch& batch, PacketRoom room, std::size_t start, const Chunks::Run& run) {
    auto& text = batch.text;
    auto end = static_cast<std::size_t>(run.out - text.data());
    if (Chunks::HasZero(text.data() + start, end - start)) return false;
    auto units = static_cast<std::int64_t>(end - start);
    if (run.nonAscii) {
        text.resize(end);
        units = static_cast<std::int64_t>(Chunks::FinishText(text, start, true));
        end = text.size();
    }
    if (static_cast<std::int64_t>(batch.entries.size()) >= room.packets || batch.units + units > room.characters) {
        return false;
    }
    batch.Add(end, units);
    return true;
}

// The units of an entry whose frame is yet to be counted.
constexpr std::int64_t Uncounted = -1;

// How a walk over the frames of one read ended: Partial when a frame goes on in the next read.
enum class Walk { Done, Partial, Stopped };

// Decodes the frames of one read in turn, each at text[out, ...), skipping empty ones; `onFrame(run, frame)` takes
// each whole frame (`frame` where its bytes begin) and says whether to go on. Always inlined, so that it is built
// for the same processor as its caller. `p` is left at the frame that goes on in the next read, or where the walk
// stopped.
template <class OnFrame>
[[gnu::always_inline]] inline Walk WalkFrames(const std::uint8_t*& p, const std::uint8_t* end, PacketBatch& batch,
                                              const std::size_t& out, OnFrame&& onFrame) {
    while (p < end) {
        if (*p == FrameEnd) {
            ++p;
            continue;
        }
        const auto run = Chunks::DecodeChunks<true>(p, end, batch.text.data() + out);
        if (run.next == end || *run.next != FrameEnd) return Walk::Partial;
        if (!onFrame(run, p)) return Walk::Stopped;
        p = run.next + 1;
    }
    return Walk::Done;
}

// Makes room for more entries after the `written` ones, keeping only those: twice what there was, and never less
// than about one read's packets. Returns where the next entry goes.
[[gnu::noinline]] PacketBatch::Entry* MoreEntries(PacketBatch& batch, std::size_t written) {
    constexpr std::size_t ReadsPackets = 1024;
    const std::size_t room = std::max(2 * batch.entries.capacity(), written + ReadsPackets);
    batch.entries.resize(written);
    batch.entries.resize(room);
    return batch.entries.data() + written;
}

// Tells the processor that the line `ahead` bytes past `at` is written soon. The batch's entries and text were
// last read by the consumer on another core, and a store to a line that core still holds waits until it gives
// the line up; asking ahead takes that wait out of the decoding loop. A hint never faults, past the buffer's end
// too.
inline void WillWrite(const void* at, std::size_t ahead) {
    __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(at) + ahead), 1, 3);
}

}  // namespace

// One loop over every chunk of the read, frame ends among them, with the walk's state in registers. The packets
// go straight into the batch's entries, in room made ahead: the batch is left as it was when the read is not
// taken.
[[gnu::always_inline]] inline bool GameFrameDecoder::DecodeAtOnce(const std::uint8_t* p, const std::uint8_t* end,
                                                                  PacketBatch& batch, PacketRoom room) {
    const auto bytes = static_cast<std::size_t>(end - p);
    if (bytes > maxFrameBytes_) return false;
    auto& text = batch.text;
    auto& entries = batch.entries;
    const std::size_t start = text.size();
    const std::size_t firstEntry = entries.size();
    const auto undo = [&] {
        text.resize(start);
        entries.resize(firstEntry);
        return false;
    };
    text.resize(start + Chunks::OutputRoom(bytes));
    entries.resize(entries.capacity());
    PacketBatch::Entry* entry = entries.data() + firstEntry;
    PacketBatch::Entry* entriesEnd = entries.data() + entries.size();
    // The frames with characters outside ASCII: their entries say Uncounted, and their UTF-16 units are counted in
    // one loop once every frame is decoded, which keeps the decoding loop short.
    std::size_t uncounted = 0;
    char* const base = text.data();
    char* out = base + start;
    char* frameOut = out;             // where the characters of the frame under way begin
    const std::uint8_t* frameIn = p;  // and its bytes
    Chunks::Block raw{};              // its raw characters, or-ed together
    const auto endFrame = [&] {
        if (out != frameOut) {
            auto frameUnits = static_cast<std::int64_t>(out - frameOut);
            if (Chunks::AnyTopBit(raw)) {
                frameUnits = Uncounted;
                ++uncounted;
            }
            if (entry == entriesEnd) [[unlikely]] {
                entry = MoreEntries(batch, static_cast<std::size_t>(entry - entries.data()));
                entriesEnd = entries.data() + entries.size();
            }
            *entry++ = {static_cast<std::size_t>(out - base), frameUnits};
            WillWrite(entry, 32 * sizeof(PacketBatch::Entry));
            WillWrite(out, 2048);
        }
        raw = Chunks::Block{};
        frameOut = out;
        frameIn = ++p;
    };
    if (bytes > Chunks::RoomyBytes) {
        for (const std::uint8_t* const roomy = end - Chunks::RoomyBytes; p < roomy;) {
            const auto step = Chunks::DecodeChunk<true, false>(p, end, out, raw);
            if (step == Chunks::Step::Broken) return undo();
            if (step == Chunks::Step::Stop) endFrame();
        }
    }
    while (p < end) {
        const auto step = Chunks::DecodeChunk<true, true>(p, end, out, raw);
        if (step == Chunks::Step::Broken) return undo();
        if (step == Chunks::Step::Next) continue;
        if (*p != FrameEnd) break;  // a chunk that goes on in the next read
        endFrame();
    }
    // The frame that goes on in the next read is cut short here by a frame end among its data.
    if (frameIn != end && HasFrameEnd(frameIn, end)) return undo();
    const auto decoded = static_cast<std::size_t>(frameOut - base);
    if (Chunks::HasZero(base + start, decoded - start)) return undo();
    const auto packets = static_cast<std::size_t>(entry - entries.data());
    auto units = static_cast<std::int64_t>(decoded - start);
    // The frames outside ASCII are counted now; malformed UTF-8 takes the closer look, frame by frame.
    for (std::size_t i = firstEntry, from = start; uncounted != 0; from = entries[i++].end) {
        if (entries[i].units != Uncounted) continue;
        const std::size_t characters = entries[i].end - from;
        entries[i].units = Chunks::DecodedUtf16Units(base + from, characters);
        if (entries[i].units < 0) return undo();
        units -= static_cast<std::int64_t>(characters) - entries[i].units;
        --uncounted;
    }
    if (static_cast<std::int64_t>(packets) > room.packets || batch.units + units > room.characters) return undo();
    entries.resize(packets);
    batch.units += units;
    text.resize(decoded);
    if (frameIn != end) pending_.assign(frameIn, end);
    return true;
}

[[gnu::always_inline]] inline bool GameFrameDecoder::DecodeEach(const std::uint8_t* p, const std::uint8_t* end,
                                                                PacketBatch& batch, PacketRoom room) {
    auto& text = batch.text;
    std::size_t out = text.size();
    text.resize(out + Chunks::OutputRoom(static_cast<std::size_t>(end - p)));
    const auto walk = WalkFrames(p, end, batch, out, [&](const Chunks::Run& run, const std::uint8_t* frame) {
        if (static_cast<std::size_t>(run.next - frame) > maxFrameBytes_ || !Commit(batch, room, out, run)) {
            return false;
        }
        out = batch.entries.back().end;
        // A repaired text may have grown: the room ahead is made again.
        text.resize(out + Chunks::OutputRoom(static_cast<std::size_t>(end - run.next)));
        return true;
    });
    // The frame that goes on in the next read waits for it, unless a frame end among its bytes cuts it short
    // here, which leaves it broken.
    if (walk == Walk::Stopped ||
        (walk == Walk::Partial && (HasFrameEnd(p, end) || static_cast<std::size_t>(end - p) > maxFrameBytes_))) {
        return Stop(batch, out);
    }
    if (walk == Walk::Partial) pending_.assign(p, end);
    text.resize(out);
    return true;
}

// What is decoded for Feed, inlined into each build of it.
[[gnu::always_inline]] inline bool GameFrameDecoder::FeedHere(std::span<const std::uint8_t> bytes, PacketBatch& batch,
                                                              PacketRoom room) {
    if (stopped_) return false;
    const std::uint8_t* p = bytes.data();
    const std::uint8_t* const end = p + bytes.size();
    auto& text = batch.text;

    // A frame begun in an earlier read ends at the first frame end of this one.
    if (!pending_.empty() && p != end) {
        const auto* found = static_cast<const std::uint8_t*>(std::memchr(p, FrameEnd, bytes.size()));
        const std::uint8_t* segmentEnd = found ? found : end;
        if (pending_.size() + static_cast<std::size_t>(segmentEnd - p) > maxFrameBytes_) {
            return Stop(batch, text.size());
        }
        pending_.insert(pending_.end(), p, segmentEnd);
        if (!found) return true;
        const std::size_t start = text.size();
        text.resize(start + Chunks::OutputRoom(pending_.size()));
        const std::uint8_t* frameEnd = pending_.data() + pending_.size();
        const auto run = Chunks::DecodeChunks<false>(pending_.data(), frameEnd, text.data() + start);
        if (run.broken || run.next != frameEnd || !Commit(batch, room, start, run)) {
            return Stop(batch, start);
        }
        text.resize(batch.entries.back().end);
        pending_.clear();
        p = found + 1;
    }
    if (p == end) return true;
    return DecodeAtOnce(p, end, batch, room) || DecodeEach(p, end, batch, room);
}

// On x86-64 a build for SSSE3 beside the baseline, called through a pointer chosen once: exceptions pass through
// a call by pointer as through any call. It asks ahead for lines to write with PREFETCHW, which processors
// without it run as a no-op.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
struct GameFrameDecoder::Builds {
    [[gnu::target("ssse3,prfchw")]] static bool Ssse3(GameFrameDecoder& self, std::span<const std::uint8_t> bytes,
                                                      PacketBatch& batch, PacketRoom room) {
        return self.FeedHere(bytes, batch, room);
    }
    static bool Baseline(GameFrameDecoder& self, std::span<const std::uint8_t> bytes, PacketBatch& batch,
                         PacketRoom room) {
        return self.FeedHere(bytes, batch, room);
    }
};

bool GameFrameDecoder::Feed(std::span<const std::uint8_t> bytes, PacketBatch& batch, PacketRoom room) {
    static const auto build = __builtin_cpu_supports("ssse3") ? &Builds::Ssse3 : &Builds::Baseline;
    return build(*this, bytes, batch, room);
}
#else
bool GameFrameDecoder::Feed(std::span<const std::uint8_t> bytes, PacketBatch& batch, PacketRoom room) {
    return FeedHere(bytes, batch, room);
}
#endif

bool GameFrameDecoder::Stop(PacketBatch& batch, std::size_t textSize) {
    batch.text.resize(textSize);
    pending_.clear();
    stopped_ = true;
    return false;
}

}  // namespace quorvel
