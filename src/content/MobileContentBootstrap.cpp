/*
 * Copies the bootstrap's JSON fields into a MobileContentBootstrap without judging them: the three
 * texts stay optional, and neither the address nor the key is checked for its form here.
 */
#include "content/MobileContentBootstrap.h"

#include "content/ContentJson.h"

namespace quorvel {

std::optional<MobileContentBootstrap> MobileContentBootstrap::Parse(std::string_view text) {
    const auto document = ContentJson::Parse(text);
    if (ContentJson::IsNull(document)) return std::nullopt;
    MobileContentBootstrap bootstrap;
    bootstrap.manifest = ContentJson::Text(document, "Manifest");
    bootstrap.keyId = ContentJson::Text(document, "KeyId");
    bootstrap.publicKey = ContentJson::Text(document, "PublicKey");
    bootstrap.requiresPacks = ContentJson::Boolean(document, "RequiresPacks");
    return bootstrap;
}

}  // namespace quorvel
