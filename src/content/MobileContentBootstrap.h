#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// Where the content manifest lives and which key signs it: the JSON text of the built-in resource
// "Quorvel/Content/updater", keyed by field name. Deployment data; local runs and tests give it through the
// resource overlay.
struct MobileContentBootstrap {
    std::optional<std::string> manifest;   // "Manifest": absolute https address of the signed manifest
    std::optional<std::string> keyId;      // "KeyId": the trust anchor's key id
    std::optional<std::string> publicKey;  // "PublicKey": the trust anchor's Ed25519 key, Base64url
    bool requiresPacks = false;            // "RequiresPacks": built-in resources alone cannot run the game

    // None for a JSON null. Throws FormatError for text that is not a JSON object of these fields.
    static std::optional<MobileContentBootstrap> Parse(std::string_view text);
};

}  // namespace quorvel
