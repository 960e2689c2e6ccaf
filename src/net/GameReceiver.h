#pragma once

#include <cstdint>
#include <span>

#include "net/GameFrameAssembler.h"

namespace quorvel {

class PacketHandOver;

// What the game connection's receive loop does with the bytes of each binary receive: cuts them into frames of
// at most GameConnection::MaxPacketBytes, decodes each into the hand-over while its queue limits
// (GameConnection::MaxQueuedPackets, MaxQueuedCharacters) allow, and publishes the receive's packets together.
// On the network thread.
class GameReceiver {
public:
    explicit GameReceiver(PacketHandOver& packets);

    // False once the connection must end: a frame past the size limit, or a full queue. An invalid frame throws
    // InvalidDataError; the packets before it are then left for the caller to publish.
    bool Take(std::span<const std::uint8_t> received);

private:
    bool Queue(std::span<const std::uint8_t> frame);

    PacketHandOver& packets_;
    GameFrameAssembler assembler_;
};

}  // namespace quorvel
