#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Which key signs the Android release document: the JSON text of the built-in resource
// "Quorvel/Content/android-updater", keyed by field name. Deployment data; local runs and tests give it through
// the resource overlay.
struct MobileReleaseTrust {
    std::optional<std::string> keyId;      // "KeyId"
    std::optional<std::string> publicKey;  // "PublicKey": the Ed25519 public key, Base64url

    // None for a JSON null. Throws FormatError for text that is not a JSON object of these fields.
    static std::optional<MobileReleaseTrust> Parse(std::string_view text);
};

}  // namespace quorvel
