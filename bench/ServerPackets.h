#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testserver/ServerFrameCodec.h"

// Packets as a game server sends them, for the codec and stream benchmarks.
namespace quorvel::bench {

// Moves, status, spawns, skill uses, effects, inventory changes: a header word (raw chunk), then numbers and
// separators, which travel packed.
inline const std::vector<std::string> NumericPackets = {
    "mv 3 2043 42 17 10",
    "mv 1 123456 45 67 12",
    "st 3 2043 87 100 1250 1500",
    "su 1 123456 3 2043 240 12 240 1 1 0 0 -1 1250 0",
    "eff 3 2043 3011",
    "cond 1 123456 0 0 12",
    "in 3 333 2043 42 17 2 100 100 0 0 0 -1 1 0 -1 - 0 -1 0 0 0 0 0 0 0 0",
    "ivn 1 3.1012.5.0.0.1 4.2071.1.0.0.3 7.1024.99.0.0.0",
    "stat 4200 4200 1800 1800 0 1024",
    "mv 2 9001 12 88 8",
};

// Chat, whispers, notices and named spawns: mostly letters, which travel raw (the spaces between words too), some
// outside ASCII.
inline const std::vector<std::string> TextPackets = {
    "say 1 123456 0 Bonjour \xC3\xA0 tous, qui vient au donjon ce soir ?",
    "spk 1 123456 5 Lyrael Anyone up for the raid tonight? We need a healer and two more.",
    "msgi 0 Vous avez re\xC3\xA7u 12 pi\xC3\xA8" "ces d'or.",
    "in 1 Yrsa - 123456 45 67 2 0 1 3 0 12 -1 0|0|0 Family^of^the^North",
    "s_memo 2 \xC3\x89lan: la boutique ferme \xC3\xA0 minuit, d\xC3\xA9p\xC3\xAA" "chez-vous !",
    "say 1 777 0 gg everyone, see you tomorrow",
};

// The packets in turn, as server frames with their frame ends, until the stream holds at least `bytes`.
inline std::vector<std::uint8_t> ServerStream(const std::vector<std::string>& packets, std::size_t bytes,
                                              std::size_t* count = nullptr,
                                              testserver::Chunking chunking = testserver::Chunking::Smallest) {
    std::vector<std::uint8_t> stream;
    std::size_t made = 0;
    while (stream.size() < bytes) testserver::AppendServerFrame(stream, packets[made++ % packets.size()], chunking);
    if (count) *count = made;
    return stream;
}

// About five numeric packets to one text packet, as a busy map sends them.
inline std::vector<std::string> MixedPackets() {
    std::vector<std::string> mixed;
    for (std::size_t i = 0; i < NumericPackets.size(); ++i) {
        mixed.push_back(NumericPackets[i]);
        if (i % 4 == 3) mixed.push_back(TextPackets[i / 4 % TextPackets.size()]);
    }
    return mixed;
}

}  // namespace quorvel::bench
