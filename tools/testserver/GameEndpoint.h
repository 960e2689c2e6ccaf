#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "testserver/ServerFrameCodec.h"
#include "testserver/TestServer.h"

// The game server's side of a game connection, for handlers of the stand-in's WebSocket endpoint.
namespace quorvel::testserver {

inline constexpr std::string_view GameChannelsPath = "/api/v1/mobile/channels/";

struct ChannelAddress {
    int worldId = 0;
    int channelId = 0;
};

// "/api/v1/mobile/channels/{world}/{channel}" -> the two numbers; nothing for any other path.
std::optional<ChannelAddress> ParseChannelPath(std::string_view path);

// The three frames a client opens with: the session key under the pre-session transform, then the user name
// and the token under the session key.
struct OpeningFrames {
    int sessionKey = 0;
    std::string username;
    std::string token;
};
OpeningFrames ReadOpeningFrames(WebSocketSession& session);

// The next message as a client packet under `key`; throws std::runtime_error for anything but a binary message.
std::string ReadClientPacket(WebSocketSession& session, int key);

// Several server frames, each with its frame end, as one byte stream.
std::vector<std::uint8_t> ServerStream(std::initializer_list<std::string_view> packets,
                                       Chunking chunking = Chunking::Smallest);

}  // namespace quorvel::testserver
