// Fuzz target: a sound table through MobileSoundTable::Read. A table is accepted exactly when it has its four
// bytes of count, whole records after them and as many as the count says; a refused one gives no record and the
// size error's text. An accepted table gives every record once, in file order, with the four numbers at its start.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Errors.h"
#include "world/MobileSoundTable.h"

namespace {

using quorvel::MobileSoundTable;

void Check(bool condition) {
    if (!condition) std::abort();
}

std::int32_t At(const std::uint8_t* data, std::size_t offset) {
    std::uint32_t value = 0;
    std::memcpy(&value, data + offset, 4);  // the fuzzing machines are little-endian, as the file is
    return static_cast<std::int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::Setup(argc, argv, MobileSoundTable::HeaderBytes + 64 * MobileSoundTable::RecordBytes + 3);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool whole = size >= 4 && (size - 4) % MobileSoundTable::RecordBytes == 0;
    const bool valid = whole && static_cast<std::int64_t>(At(data, 0)) ==
                                    static_cast<std::int64_t>((size - 4) / MobileSoundTable::RecordBytes);
    std::size_t count = 0;
    try {
        MobileSoundTable::Read(std::span<const std::uint8_t>(data, size), [&](const MobileSoundTable::Record& record) {
            const std::size_t at = 4 + count * MobileSoundTable::RecordBytes;
            Check(at + MobileSoundTable::RecordBytes <= size);
            Check(record.Group == At(data, at) && record.Key == At(data, at + 4) && record.Phase == At(data, at + 8) &&
                  record.Sample == At(data, at + 12));
            ++count;
        });
        Check(valid && count == (size - 4) / MobileSoundTable::RecordBytes);
    } catch (const quorvel::FormatError& failure) {
        Check(!valid && count == 0 && std::string(failure.what()) == MobileSoundTable::SizeMessage);
    }
    return 0;
}
