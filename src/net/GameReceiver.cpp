#include "net/GameReceiver.h"

#include "net/GameConnection.h"
#include "net/GameProtocol.h"
#include "net/PacketHandOver.h"

namespace quorvel {

GameReceiver::GameReceiver(PacketHandOver& packets) : packets_(packets), assembler_(GameConnection::MaxPacketBytes) {}

bool GameReceiver::Take(std::span<const std::uint8_t> received) {
    const bool going = assembler_.Feed(received, [&](auto frame) { return Queue(frame); });
    packets_.Publish();
    return going;
}

// Queues one decoded frame for the main thread, or says the loop must end (a queue limit).
bool GameReceiver::Queue(std::span<const std::uint8_t> frame) {
    if (packets_.WaitingPackets() >= GameConnection::MaxQueuedPackets) return false;
    auto& text = packets_.BatchText();
    const std::size_t start = text.size();
    const auto units = static_cast<std::int64_t>(GameProtocol::AppendGameFrame(frame, frame.size(), text));
    if (packets_.WaitingCharacters() + units > GameConnection::MaxQueuedCharacters) {
        text.resize(start);
        return false;
    }
    packets_.Add(units);
    return true;
}

}  // namespace quorvel
