#pragma once

#include <cstdint>

// Values of the login exchange scrambling that the client and the login server must share. The stand-in login
// endpoint in tools/testserver includes this header, so both sides always agree. docs/formats.md describes the
// exchange.
namespace quorvel::GameProtocol {

// Request map: b -> (LoginRequestBase - (b ^ LoginRequestMask)) mod 256.
inline constexpr std::uint8_t LoginRequestMask = 0x5A;
inline constexpr std::uint8_t LoginRequestBase = 0xE7;
// The map sends 0xFF, which UTF-8 never holds, to this byte, so the end byte cannot come from request text.
inline constexpr std::uint8_t LoginRequestEnd = 0x42;

// Reply map: b -> (b - LoginReplyOffset) mod 256. The end byte is the image of 0xFF for the same reason.
inline constexpr std::uint8_t LoginReplyOffset = 0x0F;
inline constexpr std::uint8_t LoginReplyEnd = 0x0E;

}  // namespace quorvel::GameProtocol
