#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/GameCodecConstants.h"

// The game frame codec: pure functions, safe on any thread.
namespace quorvel::GameProtocol {

inline constexpr std::string_view InvalidFrameMessage = "GameServer sent an invalid frame.";

// The secure WebSocket endpoints of the login and game servers live under this path on the backend host.
inline constexpr std::string_view MobileBasePath = "/api/v1/mobile/";
// "wss://" + authority (the backend host, with ":port" when it is not 443) + MobileBasePath.
inline std::string MobileEndpoint(std::string_view authority) {
    return "wss://" + std::string(authority) + std::string(MobileBasePath);
}

// One client packet -> the bytes of one client frame (its UTF-8 bytes and a newline, every byte transformed
// under the frame key; PreSessionKey selects the pre-session transform). An empty packet gives one byte.
std::vector<std::uint8_t> EncodeGameFrame(std::string_view packet, int key);

// The first `length` bytes of `encoded` (one server frame, without its frame-end byte) -> the packet text.
// Malformed UTF-8 becomes U+FFFD. Throws InvalidDataError(InvalidFrameMessage) for a broken frame.
// This form reuses the capacity of `text` (left empty by a broken frame) and returns the text's length in
// UTF-16 units. The receive loop decodes through GameFrameDecoder instead, straight into its packet batches.
std::size_t DecodeGameFrame(std::span<const std::uint8_t> encoded, std::size_t length, std::string& text);
std::string DecodeGameFrame(std::span<const std::uint8_t> encoded, std::size_t length);

}  // namespace quorvel::GameProtocol
