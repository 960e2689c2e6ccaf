/*
 * Verifies a signed envelope in a fixed order and returns its payload only when each step has
 * passed. Envelope::Parse reads the JSON fields without judging their values; Verify then compares
 * version, algorithm and key id, decodes the key, signature and payload, and checks the signature
 * last. Each refusal is an exception, so no partial result reaches the caller.
 */
#include "content/MobileSignedManifest.h"

#include <algorithm>

#include "content/ContentJson.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"

namespace quorvel {

std::optional<MobileSignedManifest::Envelope> MobileSignedManifest::Envelope::Parse(std::string_view text) {
    const auto document = ContentJson::Parse(text);
    if (ContentJson::IsNull(document)) return std::nullopt;
    Envelope envelope;
    envelope.envelopeVersion = ContentJson::Int32(document, "envelopeVersion");
    envelope.algorithm = ContentJson::Text(document, "algorithm");
    envelope.keyId = ContentJson::Text(document, "keyId");
    envelope.payload = ContentJson::Text(document, "payload");
    envelope.signature = ContentJson::Text(document, "signature");
    return envelope;
}

std::string MobileSignedManifest::Verify(std::string_view envelopeText, std::string_view expectedKeyId,
                                         std::string_view publicKey) {
    const auto envelope = Envelope::Parse(envelopeText);
    // An absent algorithm or key id is an empty optional and compares unequal, so it is refused
    // here as well.
    if (Text::IsBlank(expectedKeyId) || !envelope || envelope->envelopeVersion != EnvelopeVersion ||
        envelope->algorithm != Algorithm || envelope->keyId != expectedKeyId)
        throw InvalidDataError(std::string(UnknownKeyMessage));

    // The anchor's key first, so a blank key is reported before anything from the network is looked at.
    const ByteVector key = DecodeBase64Url(publicKey);
    // An absent field becomes "", which DecodeBase64Url refuses as incomplete.
    const ByteVector signature = DecodeBase64Url(envelope->signature.value_or(""));
    const ByteVector payload = DecodeBase64Url(envelope->payload.value_or(""));
    // The size tests come first, so Ed25519Verify is called only with a key and signature of the
    // expected lengths.
    if (key.size() != Crypto::Ed25519PublicKeySize || signature.size() != Crypto::Ed25519SignatureSize ||
        !Crypto::Ed25519Verify(key, payload, signature))
        throw InvalidDataError(std::string(InvalidSignatureMessage));
    // The text is built from the same bytes the signature was checked against.
    return std::string(payload.begin(), payload.end());
}

ByteVector MobileSignedManifest::DecodeBase64Url(std::string_view text) {
    if (text.empty()) throw FormatError(std::string(IncompleteMessage));
    return Crypto::Base64UrlDecode(text);
}

bool MobileSignedManifest::IsSha256(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace quorvel
