#include "net/PacketHandOver.h"

namespace quorvel {
namespace {

// Spent batches kept for reuse; a batch that grew past the byte limit (a rare huge packet) is freed instead.
constexpr std::int64_t MaxSpareBatches = 4;
constexpr std::size_t MaxSpareBytes = 64 * 1024;

}  // namespace

PacketRoom PacketHandOver::Room(std::int64_t maxPackets, std::int64_t maxCharacters) {
    if (batch_.entries.empty()) {
        seenPackets_ = queuedPackets_.load();
        seenCharacters_ = queuedCharacters_.load();
    }
    return {maxPackets - seenPackets_, maxCharacters - seenCharacters_};
}

void PacketHandOver::Publish() {
    if (batch_.entries.empty()) return;
    const auto packets = static_cast<std::int64_t>(batch_.entries.size());
    queuedCharacters_.fetch_add(batch_.units);
    queuedPackets_.fetch_add(packets);
    published_.Push(std::move(batch_));
    receivedPackets_.fetch_add(packets);
    TakeSpare();
}

bool PacketHandOver::TryRead(std::string& packet) {
    if (next_ == reading_.entries.size()) {
        if (published_.Count() == 0) return false;
        Recycle(std::move(reading_));
        next_ = 0;
        offset_ = 0;
        if (!published_.TryPop(reading_)) return false;
    }
    const auto& entry = reading_.entries[next_++];
    packet.assign(reading_.text.data() + offset_, entry.end - offset_);
    offset_ = entry.end;
    queuedCharacters_.fetch_sub(entry.units);
    queuedPackets_.fetch_sub(1);
    return true;
}

void PacketHandOver::TakeSpare() {
    if (!spares_.TryPop(batch_)) batch_ = {};
    batch_.Clear();
}

void PacketHandOver::Recycle(PacketBatch&& batch) {
    if (batch.text.capacity() > MaxSpareBytes || spares_.Count() >= MaxSpareBatches) {
        batch = {};
        return;
    }
    spares_.Push(std::move(batch));
    batch = {};
}

}  // namespace quorvel
