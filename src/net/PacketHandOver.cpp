#include "net/PacketHandOver.h"

#include <boost/lockfree/spsc_queue.hpp>

namespace quorvel {
namespace {

// Batches on their way to the reader: enough for many receives' worth while the main thread is between frames.
constexpr std::size_t PublishedBatches = 256;
// Spent batches kept for reuse, so that while the reader catches up on many batches the loop still finds spares;
// a batch that grew past the byte limit (a rare huge packet) is freed instead.
constexpr std::size_t SpareBatches = 64;
constexpr std::size_t MaxSpareBytes = 64 * 1024;

template <std::size_t Slots>
using Ring = boost::lockfree::spsc_queue<PacketBatch*, boost::lockfree::capacity<Slots>>;

}  // namespace

struct PacketHandOver::Rings {
    Ring<PublishedBatches> published;  // producer to reader
    Ring<SpareBatches> spares;         // reader to producer

    ~Rings() {
        const auto free = [](PacketBatch* batch) { delete batch; };
        published.consume_all(free);
        spares.consume_all(free);
    }
};

PacketHandOver::PacketHandOver()
    : rings_(std::make_unique<Rings>()),
      batch_(std::make_unique<PacketBatch>()),
      reading_(std::make_unique<PacketBatch>()) {}

PacketHandOver::~PacketHandOver() = default;

PacketRoom PacketHandOver::Room(std::int64_t maxPackets, std::int64_t maxCharacters) {
    if (batch_->entries.empty()) {
        seenPackets_ = queuedPackets_.load();
        seenCharacters_ = queuedCharacters_.load();
    }
    return {maxPackets - seenPackets_, maxCharacters - seenCharacters_};
}

void PacketHandOver::Publish() {
    if (batch_->entries.empty() || rings_->published.write_available() == 0) return;
    const auto packets = static_cast<std::int64_t>(batch_->entries.size());
    queuedCharacters_.fetch_add(batch_->units);
    queuedPackets_.fetch_add(packets);
    rings_->published.push(batch_.release());
    receivedPackets_.fetch_add(packets);
    PacketBatch* spare = nullptr;
    batch_.reset(rings_->spares.pop(spare) ? spare : new PacketBatch);
    batch_->Clear();
}

bool PacketHandOver::TryRead(std::string& packet) {
    if (next_ == reading_->entries.size()) {
        PacketBatch* published = nullptr;
        if (!rings_->published.pop(published)) return false;
        // The spent batch goes back to the loop for reuse, unless it grew large or enough wait there already.
        if (reading_->text.capacity() <= MaxSpareBytes && rings_->spares.push(reading_.get())) reading_.release();
        reading_.reset(published);
        next_ = 0;
        offset_ = 0;
    }
    const auto& entry = reading_->entries[next_++];
    packet.assign(reading_->text.data() + offset_, entry.end - offset_);
    offset_ = entry.end;
    queuedCharacters_.fetch_sub(entry.units);
    queuedPackets_.fetch_sub(1);
    return true;
}

}  // namespace quorvel
