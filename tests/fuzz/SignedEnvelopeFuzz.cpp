// Fuzz target: the signed envelope reader on arbitrary text. Only the reader's failure kinds may escape, and an
// accepted envelope's payload is exactly what its payload field decodes to. The corpus holds envelopes signed
// once by a key whose private half was discarded; only its public half is here.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "content/ContentJson.h"
#include "content/MobileSignedManifest.h"
#include "platform/core/Errors.h"

namespace {
constexpr std::string_view FuzzKeyId = "fuzz-key";
constexpr std::string_view FuzzPublicKey = "Uqpp-vIrTUOVtz7kIjDoTAKG5MaB4GgCyYJNzhy9Q1U";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvel::MobileSignedManifest;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const std::string payload = MobileSignedManifest::Verify(text, FuzzKeyId, FuzzPublicKey);
        const auto envelope = MobileSignedManifest::Envelope::Parse(text);
        const auto decoded = MobileSignedManifest::DecodeBase64Url(envelope->payload.value());
        if (payload != std::string_view(reinterpret_cast<const char*>(decoded.data()), decoded.size())) std::abort();
    } catch (const quorvel::InvalidDataError&) {
    } catch (const quorvel::FormatError&) {
    }
    return 0;
}
