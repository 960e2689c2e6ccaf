#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "net/GameCodecConstants.h"

namespace quorvel {

// Cuts the server's byte stream into frames at the frame-end bytes. A frame may span any number of reads and
// one read may hold many frames; empty frames (two frame ends in a row) are skipped. A frame that would grow
// past the limit stops the stream. The frame being assembled lives in one reused buffer.
class GameFrameAssembler {
public:
    explicit GameFrameAssembler(std::size_t maxFrameBytes) : maxFrameBytes_(maxFrameBytes) {}

    // Calls onFrame(std::span<const std::uint8_t>) for each complete frame; onFrame returns false to stop.
    // Returns false once stopped, by onFrame or by the size limit; later calls then do nothing.
    template <class OnFrame>
    bool Feed(std::span<const std::uint8_t> bytes, OnFrame&& onFrame) {
        while (!stopped_ && !bytes.empty()) {
            const auto end = std::find(bytes.begin(), bytes.end(), GameProtocol::FrameEnd);
            const auto segment = bytes.first(static_cast<std::size_t>(end - bytes.begin()));
            if (frame_.size() + segment.size() > maxFrameBytes_) {
                stopped_ = true;
                break;
            }
            if (end == bytes.end()) {
                frame_.insert(frame_.end(), segment.begin(), segment.end());
                break;
            }
            // A frame that arrived whole is handed over in place, without copying.
            std::span<const std::uint8_t> frame = segment;
            if (!frame_.empty()) {
                frame_.insert(frame_.end(), segment.begin(), segment.end());
                frame = frame_;
            }
            if (!frame.empty() && !onFrame(frame)) stopped_ = true;
            frame_.clear();
            bytes = bytes.subspan(segment.size() + 1);
        }
        return !stopped_;
    }

    std::size_t PendingBytes() const { return frame_.size(); }

private:
    std::size_t maxFrameBytes_;
    std::vector<std::uint8_t> frame_;
    bool stopped_ = false;
};

}  // namespace quorvel
