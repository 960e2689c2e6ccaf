#pragma once

#include <cstdint>
#include <span>

#include "net/GameFrameDecoder.h"

namespace quorvel {

class PacketHandOver;

// What the game connection's receive loop does with each receive's worth of bytes: cuts them into frames of
// at most GameConnection::MaxPacketBytes, decodes each into the hand-over's batch while its queue limits
// (GameConnection::MaxQueuedPackets, MaxQueuedCharacters) allow, and publishes the receive's packets together.
class GameReceiver {
public:
    explicit GameReceiver(PacketHandOver& packets);

    // False once the connection must end: an invalid frame, a frame past the size limit, or a full queue. The
    // packets before it are published all the same.
    bool Take(std::span<const std::uint8_t> received);

private:
    PacketHandOver& packets_;
    GameFrameDecoder decoder_;
};

}  // namespace quorvel
