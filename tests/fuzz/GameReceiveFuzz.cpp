// Fuzz target: the game connection's receive step with its real limits (packet size, queued packets and
// characters) on arbitrary server bytes, taken in receives of the connection's buffer size. The first byte is
// how many packets the main thread reads after each receive, the second how many times the server sends the
// rest (so that the queue limits are reached without huge inputs). The queue never holds more than its limits,
// and every packet published is read exactly once.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "net/GameConnection.h"
#include "net/GameReceiver.h"
#include "net/PacketHandOver.h"
#include "platform/core/Errors.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The largest packet with its frame end, after the two bytes of choices.
    return quorvel::fuzz::Setup(argc, argv, quorvel::GameConnection::MaxPacketBytes + 3);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    if (size < 3) return 0;
    const int readsPerReceive = data[0];
    const int sends = 1 + data[1];
    const std::span<const std::uint8_t> stream(data + 2, size - 2);
    PacketHandOver packets;
    GameReceiver receiver(packets);
    std::string packet;
    std::int64_t read = 0;
    const auto readSome = [&](int count) {
        for (int i = 0; i < count && packets.TryRead(packet); ++i) ++read;
    };
    bool going = true;
    for (int send = 0; send < sends && going; ++send) {
        for (std::size_t at = 0; at < stream.size() && going; at += GameConnection::ReceiveBufferBytes) {
            try {
                going =
                    receiver.Take(stream.subspan(at, std::min(GameConnection::ReceiveBufferBytes, stream.size() - at)));
            } catch (const InvalidDataError&) {
                packets.Publish();
                going = false;
            }
            if (packets.QueuedPackets() > GameConnection::MaxQueuedPackets ||
                packets.QueuedCharacters() > GameConnection::MaxQueuedCharacters)
                std::abort();
            readSome(readsPerReceive);
        }
    }
    while (packets.TryRead(packet)) ++read;
    if (read != packets.ReceivedPackets() || packets.QueuedPackets() != 0 || packets.QueuedCharacters() != 0)
        std::abort();
    return 0;
}
