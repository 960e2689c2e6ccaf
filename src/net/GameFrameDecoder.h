#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/PacketBatch.h"

namespace quorvel {

// The receive loop's side of the frame codec: cuts the server's byte stream into frames at the frame-end bytes
// and decodes each straight into a packet batch, in one pass over what was received. A frame may span any number
// of reads and one read may hold many frames; empty frames (two frame ends in a row) are skipped. The stream
// stops at an invalid frame, at a frame that grows past the limit, and at a frame the batch has no room for; the
// packets decoded before it stay in the batch. Only a frame that spans reads is copied, into one reused buffer.
class GameFrameDecoder {
public:
    explicit GameFrameDecoder(std::size_t maxFrameBytes) : maxFrameBytes_(maxFrameBytes) {}

    // Returns false once stopped; later calls then do nothing.
    bool Feed(std::span<const std::uint8_t> bytes, PacketBatch& batch, PacketRoom room);

    // Bytes of a frame still waiting for its end.
    std::size_t PendingBytes() const { return pending_.size(); }

private:
    // Feed as built for each processor the client may run on, picked once (GameFrameDecoder.cpp).
    struct Builds;
    bool FeedHere(std::span<const std::uint8_t> bytes, PacketBatch& batch, PacketRoom room);
    // The frames of one read that arrived whole: all decoded first, then their characters checked and their
    // room taken at once; false, leaving the batch as it was, when one of them needs a closer look.
    bool DecodeAtOnce(const std::uint8_t* p, const std::uint8_t* end, PacketBatch& batch, PacketRoom room);
    // The same frames one at a time, each checked before the next, up to the one that stops the stream.
    bool DecodeEach(const std::uint8_t* p, const std::uint8_t* end, PacketBatch& batch, PacketRoom room);
    bool Stop(PacketBatch& batch, std::size_t textSize);

    std::size_t maxFrameBytes_;
    std::vector<std::uint8_t> pending_;
    bool stopped_ = false;
};

}  // namespace quorvel
