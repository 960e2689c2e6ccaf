#pragma once

#include <array>
#include <cstdint>

// Values of the game frame scrambling that the client and the game server must share. The stand-in server in
// tools/testserver includes this header, so both sides always agree. docs/formats.md describes the frames.
namespace quorvel::GameProtocol {

// Client frames: every byte is transformed; see EncodeGameFrame.
inline constexpr int PreSessionKey = -1;
inline constexpr std::uint8_t PreSessionAddend = 0x2B;
inline constexpr std::uint8_t SessionKeyOffset = 0x40;
inline constexpr std::uint8_t SessionMask = 0xC3;
inline constexpr std::uint8_t PacketEnd = 0x0A;

// Server frames: chunks between frame-end bytes.
inline constexpr std::uint8_t FrameEnd = 0xFF;
inline constexpr std::uint8_t PackedChunk = 0x80;
inline constexpr std::uint8_t ChunkCountMask = 0x7F;
inline constexpr int MaxChunkCharacters = 127;

// Packed chunks: 4-bit code -> character. The zero entries (codes 0 and 15) may not occur, which also keeps
// a packed data byte from ever being 0xFF.
inline constexpr std::array<std::uint8_t, 16> CompressedAlphabet = {0,   ' ', '-', '.', '0', '1', '2', '3',
                                                                    '4', '5', '6', '7', '8', '9', '|', 0};

// Raw chunks: data byte -> character, the permutation (d + 1) * 167 mod 256. It sends 0xFF to the invalid
// character 0, so a raw data byte can never be taken for a frame end.
inline constexpr std::uint8_t RawByteMultiplier = 167;
inline constexpr std::array<std::uint8_t, 256> RawByteMap = [] {
    std::array<std::uint8_t, 256> map{};
    for (int data = 0; data < 256; ++data) map[data] = static_cast<std::uint8_t>((data + 1) * RawByteMultiplier);
    return map;
}();

}  // namespace quorvel::GameProtocol
