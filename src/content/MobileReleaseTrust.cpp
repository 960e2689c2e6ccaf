/*
 * Copies the key id and public key out of the JSON as plain text; MobileSignedManifest::Verify
 * checks such values when it is given them.
 */
#include "content/MobileReleaseTrust.h"

#include "content/ContentJson.h"

namespace quorvel {

std::optional<MobileReleaseTrust> MobileReleaseTrust::Parse(std::string_view text) {
    const auto document = ContentJson::Parse(text);
    if (ContentJson::IsNull(document)) return std::nullopt;
    MobileReleaseTrust trust;
    trust.keyId = ContentJson::Text(document, "KeyId");
    trust.publicKey = ContentJson::Text(document, "PublicKey");
    return trust;
}

}  // namespace quorvel
