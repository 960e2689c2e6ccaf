#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "world/MobileMapModelAnimation.h"

namespace quorvel {

// The key tracks that move, scale and fade the damage numbers, read from their small built-in binary files
// (little-endian; the layout is in docs/formats.md). A file whose header, counts or offsets point past its end,
// or whose key times go backwards, is refused with FormatError: nothing is ever read outside the bytes given.
struct MobileDamageTracks {
    using VectorTrack = MobileMapModelAnimation::VectorTrack;

    // The motion of a number: its offset from the anchor (world units along the camera's right and up) and its
    // scale, both as (x, y, 0).
    struct Motion {
        VectorTrack Offset;
        VectorTrack Scale;
    };

    static constexpr std::size_t OffsetTrackAt = 8;
    static constexpr std::size_t ScaleTrackAt = 16;
    static constexpr std::size_t OffsetStride = 10;
    static constexpr std::size_t ScaleStride = 14;
    static constexpr std::size_t FadeStart = 8;
    static constexpr std::size_t FadeStride = 6;

    // A "rise" or "drift" file.
    static Motion ReadMotion(std::span<const std::uint8_t> bytes);
    // The "fade" file: opacity as (o, o, o).
    static VectorTrack ReadFade(std::span<const std::uint8_t> bytes);
};

}  // namespace quorvel
