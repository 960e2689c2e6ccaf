// Fuzz target: absolute address and host name parsing (the backend, manifest and pack addresses, IDNA) on
// arbitrary text. A parsed address is consistent: a lower-case scheme, an ASCII host without trailing dots that
// is its own ASCII form, an authority naming that host, and a path that starts with "/".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "net/NetAddress.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Addresses come from settings and replies; none is longer than a few KiB.
    return quorvel::fuzz::Setup(argc, argv, 16384);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto host = ToAsciiHost(text)) {
        if (host->ends_with('.') || ToAsciiHost(*host) != host) std::abort();
        for (const char c : *host) {
            if (static_cast<unsigned char>(c) >= 0x80 || (c >= 'A' && c <= 'Z')) std::abort();
        }
    }
    const auto address = ParseAbsoluteAddress(text);
    if (!address) return 0;
    for (const char c : address->scheme) {
        if (c >= 'A' && c <= 'Z') std::abort();
    }
    if (address->asciiHost.ends_with('.') || !address->pathAndQuery.starts_with('/') ||
        address->authority.find(address->asciiHost) == std::string::npos)
        std::abort();
    return 0;
}
