#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Crypto.h"

namespace quorvel {

// Checks the Ed25519-signed JSON envelope that wraps the documents fetched from the network (the content
// manifest, the Android release record) against one trust anchor, and hands back the signed payload for the
// caller to parse and judge. Stateless; safe on any thread. The client never signs.
class MobileSignedManifest {
public:
    static constexpr std::int32_t EnvelopeVersion = 1;
    static constexpr std::string_view Algorithm = "Ed25519";

    static constexpr std::string_view UnknownKeyMessage = "The manifest uses an unknown signing key.";
    static constexpr std::string_view IncompleteMessage = "The signing envelope is incomplete.";
    static constexpr std::string_view InvalidSignatureMessage = "The manifest signature is invalid.";

    // The envelope as its JSON keys name the fields; an absent key leaves 0 or an absent text.
    struct Envelope {
        std::int32_t envelopeVersion = 0;
        std::optional<std::string> algorithm;
        std::optional<std::string> keyId;
        std::optional<std::string> payload;    // Base64url of the signed document's UTF-8 bytes
        std::optional<std::string> signature;  // Base64url of the 64-byte signature over exactly those bytes

        // None for a JSON null. Throws FormatError (with the JSON reader's message) for text that is not JSON,
        // is not an object, or has a field of the wrong type.
        static std::optional<Envelope> Parse(std::string_view text);
    };

    // The payload text of an envelope signed by the anchor (key id, Base64url public key). Throws
    // InvalidDataError(UnknownKeyMessage) for a blank expected key id or an envelope of another version,
    // algorithm or key id; FormatError for an empty key, payload or signature (IncompleteMessage), malformed
    // Base64url or an envelope that cannot be read; InvalidDataError(InvalidSignatureMessage) for a key or
    // signature of the wrong size or a signature that does not verify over the exact payload bytes.
    static std::string Verify(std::string_view envelopeText, std::string_view expectedKeyId,
                              std::string_view publicKey);

    // Base64url (RFC 4648 section 5), padding optional. Throws FormatError: IncompleteMessage for empty text,
    // the decoder's own message for malformed text.
    static ByteVector DecodeBase64Url(std::string_view text);

    // Exactly 64 characters from "0"-"9" and "a"-"f": a SHA-256 digest in lower-case hexadecimal.
    static bool IsSha256(std::string_view text);
};

}  // namespace quorvel
