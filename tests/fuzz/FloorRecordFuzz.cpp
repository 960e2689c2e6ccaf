// Fuzz target: the content cache's generation floor record on arbitrary text, for an installation with and without
// a trust anchor key id. The reader either gives a generation of at least 0 or throws FormatError; a record of
// another engine build gives 0.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Errors.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::Setup(argc, argv, quorvel::MobileContentAssets::MaxFloorBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::MobileContentAssets;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // A build no record names (the text is at most MaxFloorBytes, shorter than this name).
    const std::string unnamed(MobileContentAssets::MaxFloorBytes + 1, 'b');
    for (const std::optional<std::string>& keyId : {std::optional<std::string>{}, std::optional<std::string>{"k1"}}) {
        try {
            if (MobileContentAssets::ReadFloorRecord(text, keyId, MobileContentAssets::EngineVersion) < 0) std::abort();
            if (size <= MobileContentAssets::MaxFloorBytes &&
                MobileContentAssets::ReadFloorRecord(text, keyId, unnamed) != 0) {
                std::abort();
            }
        } catch (const quorvel::FormatError&) {
        }
    }
    return 0;
}
