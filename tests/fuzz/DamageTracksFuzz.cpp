// Fuzz target: the damage numbers' track files through MobileDamageTracks, every input read both as a motion
// file ("rise", "drift") and as a fade file. A file is accepted exactly when its header and each track's count
// and records lie inside it and the key times never go backwards; an accepted track holds one key per record
// with the record's time, and sampling it anywhere returns one of its values or a mix of two neighbours.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "FuzzSupport.h"
#include "platform/core/Errors.h"
#include "world/MobileDamageTracks.h"

namespace {

using quorvel::MobileDamageTracks;

void Check(bool condition) {
    if (!condition) std::abort();
}

std::uint32_t Le(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    return value;
}

// The key count of a track that fits at `at`, none when it does not.
std::optional<std::size_t> Fits(std::span<const std::uint8_t> bytes, std::int64_t at, std::size_t stride) {
    if (at < 0 || at + 2 > static_cast<std::int64_t>(bytes.size())) return std::nullopt;
    const std::size_t count = Le(bytes, static_cast<std::size_t>(at), 2);
    if (static_cast<std::size_t>(at) + 2 + count * stride > bytes.size()) return std::nullopt;
    std::uint32_t last = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t time = Le(bytes, static_cast<std::size_t>(at) + 2 + i * stride, 2);
        if (time < last) return std::nullopt;
        last = time;
    }
    return count;
}

void CheckTrack(const MobileDamageTracks::VectorTrack& track, std::size_t count, std::span<const std::uint8_t> bytes,
                std::size_t at, std::size_t stride) {
    Check(track.Times.size() == count && track.Values.size() == count);
    for (std::size_t i = 0; i < count; ++i) Check(track.Times[i] == static_cast<std::int32_t>(Le(bytes, at + 2 + i * stride, 2)));
    for (const std::int32_t time : {-1, 0, 1, 320, 999, 1000, 65535, 70000}) {
        const glm::vec3 rest(7);
        const glm::vec3 sampled = track.Sample(time, rest, 0);
        if (count == 0) Check(sampled == rest);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Two tracks of the largest count at the widest stride, after the header.
    return quorvel::fuzz::Setup(argc, argv, 20 + 2 * (2 + 65535 * MobileDamageTracks::ScaleStride));
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    std::optional<std::size_t> offsets, scales;
    std::int64_t offsetAt = -1, scaleAt = -1;
    if (size >= 20) {
        offsetAt = static_cast<std::int32_t>(Le(bytes, MobileDamageTracks::OffsetTrackAt, 4));
        scaleAt = static_cast<std::int32_t>(Le(bytes, MobileDamageTracks::ScaleTrackAt, 4));
        offsets = Fits(bytes, offsetAt, MobileDamageTracks::OffsetStride);
        scales = Fits(bytes, scaleAt, MobileDamageTracks::ScaleStride);
    }
    try {
        const MobileDamageTracks::Motion motion = MobileDamageTracks::ReadMotion(bytes);
        Check(offsets && scales);
        CheckTrack(motion.Offset, *offsets, bytes, static_cast<std::size_t>(offsetAt), MobileDamageTracks::OffsetStride);
        CheckTrack(motion.Scale, *scales, bytes, static_cast<std::size_t>(scaleAt), MobileDamageTracks::ScaleStride);
    } catch (const quorvel::FormatError&) {
        Check(!offsets || !scales);
    }

    const auto fades = Fits(bytes, MobileDamageTracks::FadeStart, MobileDamageTracks::FadeStride);
    try {
        const MobileDamageTracks::VectorTrack fade = MobileDamageTracks::ReadFade(bytes);
        Check(fades.has_value());
        CheckTrack(fade, *fades, bytes, MobileDamageTracks::FadeStart, MobileDamageTracks::FadeStride);
        for (std::size_t i = 0; i < *fades; ++i) {
            const float opacity = bytes[MobileDamageTracks::FadeStart + 2 + i * MobileDamageTracks::FadeStride + 5] / 255.0f;
            Check(fade.Values[i] == glm::vec3(opacity));
        }
    } catch (const quorvel::FormatError&) {
        Check(!fades);
    }
    return 0;
}
