/*
 * Turns the raw bytes of the damage number files into lists of key times and values. Both public
 * readers go through one template, which checks that a whole track lies inside the bytes before it
 * touches a record, and pass it a lambda that knows the rest of a record. The motion reader
 * follows two offsets stored in the header, while the fade reader starts at a fixed place. No
 * state is kept between calls, and malformed input ends in an exception, not a partial track.
 */
#include "world/MobileDamageTracks.h"

#include <bit>
#include <cstring>
#include <string>

#include "platform/core/Errors.h"

namespace quorvel {
namespace {

using VectorTrack = MobileDamageTracks::VectorTrack;

// Checks no bounds itself: the caller must know that `at + 1` is inside. The bytes 34 12 (hex)
// give 0x1234.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
    // Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more would
    // reach the sign bit of an int.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

float F32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return std::bit_cast<float>(U32(bytes, at));
}

// The records of one track from `at`: a u16 count, then that many records of `stride` bytes, each opening with
// its u16 key time; `value` reads the rest of a record.
template <class Value>
VectorTrack ReadTrack(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t stride, Value value) {
    // The order matters: once `at` is known to be within the size, the unsigned subtraction cannot
    // wrap.
    if (at > bytes.size() || bytes.size() - at < 2) throw FormatError("A damage track starts past the end of its file.");
    const std::size_t count = U16(bytes, at);
    const std::size_t first = at + 2;
    // Dividing the room left avoids a product that could overflow. With 25 bytes left and a stride
    // of 10, two records fit, so a count of 3 is refused.
    if ((bytes.size() - first) / stride < count) throw FormatError("A damage track runs past the end of its file.");
    VectorTrack track;
    track.Times.reserve(count);
    track.Values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t record = first + i * stride;
        const std::int32_t time = U16(bytes, record);
        // Equal neighbouring times pass; only a step back is refused.
        if (!track.Times.empty() && time < track.Times.back()) {
            throw FormatError("The key times of a damage track go backwards.");
        }
        track.Times.push_back(time);
        track.Values.push_back(value(record));
    }
    return track;
}

std::size_t TrackOffset(std::span<const std::uint8_t> bytes, std::size_t at) {
    const auto offset = static_cast<std::int32_t>(U32(bytes, at));
    if (offset < 0) throw FormatError("A damage track offset is negative.");
    return static_cast<std::size_t>(offset);
}

}  // namespace

MobileDamageTracks::Motion MobileDamageTracks::ReadMotion(std::span<const std::uint8_t> bytes) {
    // The scale offset is the later of the two, so 20 bytes cover both header reads below.
    if (bytes.size() < ScaleTrackAt + 4) throw FormatError("A damage motion file is shorter than its header.");
    const auto vector = [bytes](std::size_t record) {
        // Skips the two bytes of key time. The floats end at byte 10 of the record, so the last
        // four bytes of a 14-byte scale record are not read.
        return glm::vec3(F32(bytes, record + 2), F32(bytes, record + 6), 0);
    };
    Motion motion;
    motion.Offset = ReadTrack(bytes, TrackOffset(bytes, OffsetTrackAt), OffsetStride, vector);
    motion.Scale = ReadTrack(bytes, TrackOffset(bytes, ScaleTrackAt), ScaleStride, vector);
    return motion;
}

VectorTrack MobileDamageTracks::ReadFade(std::span<const std::uint8_t> bytes) {
    return ReadTrack(bytes, FadeStart, FadeStride, [bytes](std::size_t record) {
        // Opacity is the last byte of the six; a byte of 51 gives 0.2.
        const float opacity = static_cast<float>(bytes[record + 5]) / 255.0f;
        return glm::vec3(opacity);
    });
}

}  // namespace quorvel
