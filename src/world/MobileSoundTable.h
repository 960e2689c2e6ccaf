#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace quorvel {

// The sound table: a little-endian int32 record count, then records of 124 bytes whose first four int32 are
// group, key, phase and sample number (the rest is not read).
class MobileSoundTable {
public:
    static constexpr std::size_t HeaderBytes = 4;
    static constexpr std::size_t RecordBytes = 124;
    static constexpr std::string_view SizeMessage = "Invalid Wave/sndinfo.lst size.";

    struct Record {
        std::int32_t Group = 0;
        std::int32_t Key = 0;
        std::int32_t Phase = 0;
        std::int32_t Sample = 0;
        bool operator==(const Record&) const = default;
    };

    // Hands the records to `record` in file order. The size rule (at least the header, whole records only, and as
    // many as the header counts) is checked when the first record is asked for: FormatError(SizeMessage).
    static void Read(std::span<const std::uint8_t> bytes, const std::function<void(const Record&)>& record);
};

}  // namespace quorvel
