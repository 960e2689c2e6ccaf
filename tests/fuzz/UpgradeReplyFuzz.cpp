// Fuzz target: ValidUpgrade on arbitrary reply text, against a fixed key and with the key taken from the input.
#include <cstdint>
#include <string_view>

#include "FuzzSupport.h"
#include "net/MobileGameSocket.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::Setup(argc, argv, quorvel::MobileGameSocket::MaxUpgradeReplyBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quorvel::MobileGameSocket::ValidUpgrade(text, "dGhlIHNhbXBsZSBub25jZQ==");
    const auto split = text.find('\n');
    if (split != std::string_view::npos) {
        quorvel::MobileGameSocket::ValidUpgrade(text.substr(split + 1), text.substr(0, split));
    }
    return 0;
}
