/*
 * Checks the total size before streaming the records to a callback, so a malformed table hands out
 * no record at all.
 */
#include "world/MobileSoundTable.h"

#include <string>

#include "platform/core/Errors.h"

namespace quorvel {

namespace {

std::int32_t ReadInt32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int32_t>(std::uint32_t(bytes[at]) | std::uint32_t(bytes[at + 1]) << 8 |
                                     std::uint32_t(bytes[at + 2]) << 16 | std::uint32_t(bytes[at + 3]) << 24);
}

}  // namespace

void MobileSoundTable::Read(std::span<const std::uint8_t> bytes, const std::function<void(const Record&)>& record) {
    const std::size_t length = bytes.size();
    // The length test comes first because the unsigned subtraction would wrap on input shorter
    // than the header. Two records need 4 + 2 * 124 = 252 bytes and a stored count of 2.
    if (length < HeaderBytes || (length - HeaderBytes) % RecordBytes != 0 ||
        static_cast<std::int64_t>(ReadInt32(bytes, 0)) != static_cast<std::int64_t>((length - HeaderBytes) / RecordBytes)) {
        throw FormatError(std::string(SizeMessage));
    }
    for (std::size_t at = HeaderBytes; at < length; at += RecordBytes) {
        record(Record{ReadInt32(bytes, at), ReadInt32(bytes, at + 4), ReadInt32(bytes, at + 8),
                      ReadInt32(bytes, at + 12)});
    }
}

}  // namespace quorvel
