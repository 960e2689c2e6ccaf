#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The game server's side of the frame codec, for the stand-in server and for tests.
namespace quorvel::testserver {

enum class Chunking {
    Smallest,     // the fewest bytes (then the fewest chunks): packed chunks only where they save bytes
    Alternating,  // a new chunk at every change between alphabet characters (packed) and the rest (raw)
    Raw,          // raw chunks only
};

// Text -> the chunks of one server frame (without the frame-end byte). Throws std::invalid_argument for a
// text holding a NUL byte, which no frame can carry. Packed chunks stay at 126 characters or fewer, since a
// packed header for 127 would be the frame-end byte itself.
std::vector<std::uint8_t> EncodeServerFrame(std::string_view text, Chunking chunking = Chunking::Smallest);

// Appends the frame and its frame-end byte to a byte stream.
void AppendServerFrame(std::vector<std::uint8_t>& stream, std::string_view text,
                       Chunking chunking = Chunking::Smallest);

// One client frame -> its packet text (the trailing newline removed). Throws std::invalid_argument when the
// frame does not end in the transformed newline.
std::string DecodeClientFrame(std::span<const std::uint8_t> frame, int key);

}  // namespace quorvel::testserver
