/*
 * Turns the WebSocket messages of a game connection into text packets, and server packets back
 * into bytes. The path yields the world and channel; ReadOpeningFrames then has to come before
 * other reads, because the first frame carries the key that later ones are decoded with. A
 * malformed path gives nothing, while a non-binary message or a bad key throws.
 */
#include "testserver/GameEndpoint.h"

#include <charconv>
#include <stdexcept>

#include "net/GameCodecConstants.h"

namespace quorvel::testserver {
namespace {

// The whole text must be one number: "12" gives 12, while "12a", "+12" and an empty text give
// nothing.
std::optional<int> ParseNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<ChannelAddress> ParseChannelPath(std::string_view path) {
    if (!path.starts_with(GameChannelsPath)) return std::nullopt;
    path.remove_prefix(GameChannelsPath.size());
    const auto slash = path.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const auto world = ParseNumber(path.substr(0, slash));
    // A further slash lands in this part and fails the parse, so "1/2/3" is refused.
    const auto channel = ParseNumber(path.substr(slash + 1));
    if (!world || !channel) return std::nullopt;
    return ChannelAddress{*world, *channel};
}

std::string ReadClientPacket(WebSocketSession& session, int key) {
    const auto message = session.Read();
    if (message.kind != WebSocketSession::Message::Kind::Binary) {
        throw std::runtime_error("expected a binary client frame");
    }
    return DecodeClientFrame(message.bytes, key);
}

OpeningFrames ReadOpeningFrames(WebSocketSession& session) {
    OpeningFrames opening;
    const auto key = ParseNumber(ReadClientPacket(session, GameProtocol::PreSessionKey));
    if (!key) throw std::runtime_error("the first frame is not a session key");
    opening.sessionKey = *key;
    opening.username = ReadClientPacket(session, opening.sessionKey);
    opening.token = ReadClientPacket(session, opening.sessionKey);
    return opening;
}

std::vector<std::uint8_t> ServerStream(std::initializer_list<std::string_view> packets, Chunking chunking) {
    std::vector<std::uint8_t> stream;
    for (const auto packet : packets) AppendServerFrame(stream, packet, chunking);
    return stream;
}

}  // namespace quorvel::testserver
