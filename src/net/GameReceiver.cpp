/*
 * Feeds each receive to one decoder that keeps an unfinished frame between calls, so receives must
 * be passed in stream order to the same object.
 */
#include "net/GameReceiver.h"

#include "net/GameConnection.h"
#include "net/PacketHandOver.h"

namespace quorvel {

GameReceiver::GameReceiver(PacketHandOver& packets) : packets_(packets), decoder_(GameConnection::MaxPacketBytes) {}

bool GameReceiver::Take(std::span<const std::uint8_t> received) {
    const bool going = decoder_.Feed(received, packets_.Batch(),
                                     packets_.Room(GameConnection::MaxQueuedPackets, GameConnection::MaxQueuedCharacters));
    packets_.Publish();
    return going;
}

}  // namespace quorvel
