// Fuzz target: the signed envelope reader on arbitrary text. Only the reader's failure kinds may escape, and an
// accepted envelope's payload is exactly what its payload field decodes to. Downloaded envelopes reach the reader
// as their bytes decoded (Text::DecodeUnicode); earlier builds stored that decoded text, which is decoded once
// more when read back, and an envelope accepted as downloaded must be accepted alike from such a copy. The corpus
// holds envelopes signed once by a key whose private half was discarded; only its public half is here.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "content/ContentJson.h"
#include "content/MobileContentAssets.h"
#include "content/MobileSignedManifest.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"

namespace {
constexpr std::string_view FuzzKeyId = "fuzz-key";
constexpr std::string_view FuzzPublicKey = "Uqpp-vIrTUOVtz7kIjDoTAKG5MaB4GgCyYJNzhy9Q1U";

// The payload of an accepted envelope, none for a refused one.
std::optional<std::string> Accepted(std::string_view text) {
    using quorvel::MobileSignedManifest;
    try {
        std::string payload = MobileSignedManifest::Verify(text, FuzzKeyId, FuzzPublicKey);
        const auto envelope = MobileSignedManifest::Envelope::Parse(text);
        const auto decoded = MobileSignedManifest::DecodeBase64Url(envelope->payload.value());
        if (payload != std::string_view(reinterpret_cast<const char*>(decoded.data()), decoded.size())) std::abort();
        return payload;
    } catch (const quorvel::InvalidDataError&) {
    } catch (const quorvel::FormatError&) {
    }
    return std::nullopt;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::Setup(argc, argv, quorvel::MobileContentAssets::MaxManifestBytes);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Accepted(bytes);
    const std::string downloaded = quorvel::Text::DecodeUnicode(bytes);
    if (const auto payload = Accepted(downloaded)) {
        if (Accepted(quorvel::Text::DecodeUnicode(downloaded)) != payload) std::abort();
    }
    return 0;
}
