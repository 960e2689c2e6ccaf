/*
 * Builds small motion and fade files byte by byte, checks the tracks read from them, and checks
 * that damaged ones are refused with FormatError. The helpers append little-endian values or
 * overwrite them in place. Two builders return valid files, and each failure case spoils a fresh
 * copy in one spot.
 */
#include "world/MobileDamageTracks.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Errors.h"

namespace quorvel {
namespace {

using Bytes = std::vector<std::uint8_t>;

void U16(Bytes& b, std::uint16_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
// Going through unsigned writes −1 as four 0xFF bytes.
void I32(Bytes& b, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    b.insert(b.end(), {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16), std::uint8_t(u >> 24)});
}
// Stores the float's bit pattern, not its rounded value: 1.0f becomes 00 00 80 3F.
void F32(Bytes& b, float v) { I32(b, std::bit_cast<std::int32_t>(v)); }
// Overwrites four existing bytes and never grows the buffer, so at + 4 must not exceed its size.
void Put(Bytes& b, std::size_t at, std::int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(static_cast<std::uint32_t>(v) >> (8 * i));
}

// A motion file with offset keys (0: 0,0) (500: 0,1) and scale keys (0: 2,2) (200: 1,1), tracks right after the
// 20-byte header.
Bytes Motion() {
    Bytes b(20, 0xEE);
    Put(b, 8, 20);
    U16(b, 2);
    U16(b, 0), F32(b, 0), F32(b, 0);
    U16(b, 500), F32(b, 0), F32(b, 1);
    // Set only now because the position depends on the offset track: 20 + 2 for the count + 2 × 10
    // for the keys = 42.
    Put(b, 16, static_cast<std::int32_t>(b.size()));
    U16(b, 2);
    // Scale records are 14 bytes, four more than offset records, because of the trailing integer.
    U16(b, 0), F32(b, 2), F32(b, 2), I32(b, -1);
    U16(b, 200), F32(b, 1), F32(b, 1), I32(b, -1);
    return b;
}

// A fade file: full until 550 ms, then nothing at 1000 ms.
Bytes Fade() {
    Bytes b(8, 0);
    U16(b, 3);
    for (const auto& [time, opacity] : {std::pair<int, int>{0, 255}, {550, 255}, {1000, 0}}) {
        U16(b, static_cast<std::uint16_t>(time));
        // The three 9s differ from every opacity used, so reading the wrong byte would show in the
        // samples.
        b.insert(b.end(), {9, 9, 9, static_cast<std::uint8_t>(opacity)});
    }
    return b;
}

TEST(MobileDamageTracks, AMotionFileGivesItsOffsetAndScaleKeys) {
    const MobileDamageTracks::Motion motion = MobileDamageTracks::ReadMotion(Motion());
    EXPECT_EQ(motion.Offset.Times, (std::vector<std::int32_t>{0, 500}));
    EXPECT_EQ(motion.Offset.Sample(250, glm::vec3(0), 0), glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(motion.Offset.Sample(900, glm::vec3(0), 0), glm::vec3(0, 1, 0));
    // Halfway from 2 to 1 gives 1.5, and z is 0 even though the rest value passed in is 1.
    EXPECT_EQ(motion.Scale.Sample(100, glm::vec3(1), 0), glm::vec3(1.5f, 1.5f, 0));
}

TEST(MobileDamageTracks, TheFadeFileGivesOpacityFromTheRecordsLastByte) {
    const MobileDamageTracks::VectorTrack fade = MobileDamageTracks::ReadFade(Fade());
    ASSERT_EQ(fade.Times.size(), 3u);
    EXPECT_FLOAT_EQ(fade.Sample(550, glm::vec3(1), 0).x, 1);
    // 775 is 225 of the 450 ms between the last two keys, hence half opacity.
    EXPECT_FLOAT_EQ(fade.Sample(775, glm::vec3(1), 0).x, 0.5f);
    EXPECT_FLOAT_EQ(fade.Sample(1200, glm::vec3(1), 0).x, 0);
}

TEST(MobileDamageTracks, FilesPointingPastTheirEndAreRefused) {
    struct Case {
        const char* what;
        std::function<Bytes()> motion;
    };
    // Byte 20 is the low byte of the offset count, so 0xFF claims 255 keys. Byte 23 is the high
    // byte of the first key's time, so 0x7F makes it 32512, later than the second key's 500.
    const Case cases[] = {
        {"shorter than the header", [] { Bytes b = Motion(); b.resize(19); return b; }},
        {"offset track past the end", [] { Bytes b = Motion(); Put(b, 8, static_cast<std::int32_t>(b.size()) - 1); return b; }},
        {"scale track far past the end", [] { Bytes b = Motion(); Put(b, 16, 0x7FFFFFFF); return b; }},
        {"negative offset", [] { Bytes b = Motion(); Put(b, 8, -2); return b; }},
        {"count past the end", [] { Bytes b = Motion(); b[20] = 0xFF; return b; }},
        {"last record cut short", [] { Bytes b = Motion(); b.pop_back(); return b; }},
        {"key times going backwards", [] { Bytes b = Motion(); b[23] = 0x7F; return b; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(MobileDamageTracks::ReadMotion(c.motion()), FormatError);
    }
    Bytes fade = Fade();
    fade[8] = 4;  // one record more than the file holds
    EXPECT_THROW(MobileDamageTracks::ReadFade(fade), FormatError);
    // Nine bytes cut the count at position 8 in half, while ten zero bytes hold a complete count
    // of 0 and give an empty track.
    EXPECT_THROW(MobileDamageTracks::ReadFade(Bytes(9, 0)), FormatError);
    EXPECT_TRUE(MobileDamageTracks::ReadFade(Bytes(10, 0)).Times.empty());
}

}  // namespace
}  // namespace quorvel
