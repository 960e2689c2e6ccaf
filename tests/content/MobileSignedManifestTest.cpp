/*
 * Checks that a signed envelope gives back its payload only when version, algorithm, key id,
 * encoding and signature all fit, and that a refusal has the expected error type and message. The
 * fixture signs an envelope with its own key, a test changes a field in the parsed JSON, and the
 * dumped text goes to Verify with the key id and public key to trust. RefusalOf turns the thrown
 * error into a value that the tables can compare. The last test takes key and signature from the
 * openssl command, so that signer and verifier do not share code.
 */
#include "content/MobileSignedManifest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>

#include "packer/SigningKey.h"
#include "platform/core/Errors.h"
#include "platform/core/TempDirectory.h"

namespace quorvel {
namespace {

using Json = nlohmann::json;

constexpr std::string_view KeyId = "content-2026";
// The spaces after the colons and the comma matter: a case below writes the same JSON without them
// and expects the signature to fail.
constexpr std::string_view Payload = R"({"Format": 1, "Generation": 7})";

// What a refused call threw: its kind and its message.
struct Refusal {
    // "none" with an empty message stands for a call that threw nothing.
    std::string kind;
    std::string message;
    bool operator==(const Refusal&) const = default;
};
// Lets GoogleTest print the kind and message of a failed comparison in readable form.
std::ostream& operator<<(std::ostream& out, const Refusal& refusal) {
    return out << refusal.kind << ": \"" << refusal.message << "\"";
}

// Only these two error types become a value. Another exception passes through and fails the test
// that made the call.
Refusal RefusalOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const InvalidDataError& failure) {
        return {"invalid data", failure.what()};
    } catch (const FormatError& failure) {
        return {"format", failure.what()};
    }
    return {"none", ""};
}

const Refusal UnknownKey{"invalid data", "The manifest uses an unknown signing key."};
const Refusal Incomplete{"format", "The signing envelope is incomplete."};
const Refusal BadSignature{"invalid data", "The manifest signature is invalid."};

std::string Encode(std::span<const std::uint8_t> bytes) {
    return Crypto::Base64UrlEncode(bytes);
}
std::string EncodeText(std::string_view text) {
    return Encode(Crypto::AsBytes(text));
}

class MobileSignedManifestTest : public ::testing::Test {
protected:
    // Returned as parsed JSON so that a test can change single fields before verifying.
    Json SignedEnvelope(std::string_view payload = Payload) const {
        return Json::parse(SignEnvelope(payload, KeyId, key));
    }
    // Dumping the envelope again does not disturb the signature, which covers the decoded payload
    // bytes and not the text of the envelope around them.
    std::string Verify(const Json& envelope) const {
        return MobileSignedManifest::Verify(envelope.dump(), KeyId, key.PublicKeyBase64Url());
    }

    // GoogleTest builds a new fixture object for each test, so tests never share a key.
    SigningKey key = SigningKey::Generate();
};

TEST_F(MobileSignedManifestTest, ReturnsTheExactSignedPayload) {
    EXPECT_EQ(Verify(SignedEnvelope()), Payload);
    const std::string french = "{\"Name\": \"Vérification\"}";
    EXPECT_EQ(Verify(SignedEnvelope(french)), french);
    // The added key lies outside the signed payload, so the signature still fits.
    Json withExtras = SignedEnvelope();
    withExtras["comment"] = "unknown keys are ignored";
    EXPECT_EQ(Verify(withExtras), Payload);
}

TEST_F(MobileSignedManifestTest, RefusesEnvelopesFailingAnyCheckWithItsText) {
    const ByteVector signature = key.Sign(Crypto::AsBytes(Payload));
    std::string tampered(Payload);
    // The last character but one is the 7 of Generation. Changing it to 8 keeps the length and the
    // JSON valid, so the signature check is what has to notice.
    tampered[tampered.size() - 2] = '8';
    const ByteVector publicKey = Crypto::Base64UrlDecode(key.PublicKeyBase64Url());
    const std::span<const std::uint8_t> signatureBytes(signature), publicKeyBytes(publicKey);
    ByteVector longSignature = signature, longKey = publicKey;
    // The first 64 bytes remain a good signature, and the first 32 of longKey a good public key.
    // The extra byte alone must lead to the refusal.
    longSignature.push_back(0);
    longKey.push_back(0);

    struct Case {
        std::string name;
        // Changes a fresh envelope in place. It does nothing in the cases that vary only the
        // trusted key id or public key.
        std::function<void(Json&)> change;
        Refusal expected;
        // An empty string is a value of its own here: value_or falls back only on nullopt, so ""
        // reaches Verify as an empty key id.
        std::optional<std::string> anchorKeyId = std::nullopt;      // else KeyId
        std::optional<std::string> anchorPublicKey = std::nullopt;  // else the signing key's
    };
    // The expected refusals also fix the order of the checks. With an empty public key and the
    // signature "*", which is not Base64url, the result is still Incomplete, so the key is decoded
    // before the signature. Keys and signatures of a wrong length end as a bad signature and not
    // as a format error.
    const Case cases[] = {
        {"key id differing in case", [](Json& e) { e["keyId"] = "Content-2026"; }, UnknownKey},
        {"another key id", [](Json& e) { e["keyId"] = "content-2025"; }, UnknownKey},
        {"missing key id", [](Json& e) { e.erase("keyId"); }, UnknownKey},
        {"lower-case algorithm", [](Json& e) { e["algorithm"] = "ed25519"; }, UnknownKey},
        {"missing algorithm", [](Json& e) { e.erase("algorithm"); }, UnknownKey},
        {"version 2", [](Json& e) { e["envelopeVersion"] = 2; }, UnknownKey},
        {"missing version", [](Json& e) { e.erase("envelopeVersion"); }, UnknownKey},
        {"null envelope", [](Json& e) { e = nullptr; }, UnknownKey},
        {"empty anchor key id", [](Json&) {}, UnknownKey, ""},
        {"blank anchor key id", [](Json&) {}, UnknownKey, " \t\u3000"},
        {"empty payload", [](Json& e) { e["payload"] = ""; }, Incomplete},
        {"missing payload", [](Json& e) { e.erase("payload"); }, Incomplete},
        {"null signature", [](Json& e) { e["signature"] = nullptr; }, Incomplete},
        {"empty anchor public key, decoded first", [](Json& e) { e["signature"] = "*"; }, Incomplete, std::nullopt, ""},
        {"tampered payload", [&](Json& e) { e["payload"] = EncodeText(tampered); }, BadSignature},
        {"payload re-encoded with other white space",
         [&](Json& e) { e["payload"] = EncodeText(Json::parse(Payload).dump()); }, BadSignature},
        {"signature of 63 bytes", [&](Json& e) { e["signature"] = Encode(signatureBytes.first(63)); }, BadSignature},
        {"signature of 65 bytes", [&](Json& e) { e["signature"] = Encode(longSignature); }, BadSignature},
        {"signature by another key", [](Json&) {}, BadSignature, std::nullopt,
         SigningKey::Generate().PublicKeyBase64Url()},
        {"public key of 31 bytes", [](Json&) {}, BadSignature, std::nullopt, Encode(publicKeyBytes.first(31))},
        {"public key of 33 bytes", [](Json&) {}, BadSignature, std::nullopt, Encode(longKey)},
    };
    for (const auto& c : cases) {
        // Signed anew for each case, so that changes do not add up from one case to the next.
        Json envelope = SignedEnvelope();
        c.change(envelope);
        EXPECT_EQ(RefusalOf([&] {
                      MobileSignedManifest::Verify(envelope.dump(), c.anchorKeyId.value_or(std::string(KeyId)),
                                                   c.anchorPublicKey.value_or(key.PublicKeyBase64Url()));
                  }),
                  c.expected)
            << c.name;
    }
}

TEST_F(MobileSignedManifestTest, UnreadableEnvelopesFailWithTheReadersOrTheDecodersFormatError) {
    Json malformed = SignedEnvelope();
    // Four characters make three bytes, and the fifth brings only 6 bits, too few for another
    // byte. No padding can make this length valid.
    malformed["payload"] = "abcde";  // 1 modulo 4
    Json outsideAlphabet = SignedEnvelope();
    outsideAlphabet["signature"] = "ab$d";
    Json wrongType = SignedEnvelope();
    wrongType["envelopeVersion"] = "1";
    // The first two texts, one cut off and one an array, fail while the envelope is read, as does
    // the version given as a string. The other two have a good key id and get as far as the
    // decoder.
    for (const std::string& text : {std::string("{\"envelopeVersion\": 1,"), std::string("[1]"), malformed.dump(),
                                    outsideAlphabet.dump(), wrongType.dump()}) {
        try {
            MobileSignedManifest::Verify(text, KeyId, key.PublicKeyBase64Url());
            // Records the failure without leaving the loop, so the remaining texts are still
            // tried.
            ADD_FAILURE() << text << " was accepted";
        } catch (const FormatError& failure) {
            // An incomplete envelope is a FormatError as well, so the type alone would not show
            // that the reader or the decoder refused the text.
            EXPECT_NE(std::string(failure.what()), Incomplete.message) << text;
        }
    }
}

TEST_F(MobileSignedManifestTest, PaddingIsOptionalInEveryBase64UrlField) {
    // Adds "=" up to a multiple of four: the 86 characters of a 64-byte signature become 88.
    const auto padded = [](std::string text) {
        while (text.size() % 4 != 0) text += '=';
        return text;
    };
    Json envelope = SignedEnvelope();
    // Makes sure there is something to pad; otherwise the padded envelope would equal the first
    // one and the test would show nothing.
    ASSERT_NE(envelope["signature"].get<std::string>().size() % 4, 0u);
    envelope["signature"] = padded(envelope["signature"]);
    envelope["payload"] = padded(envelope["payload"]);
    EXPECT_EQ(MobileSignedManifest::Verify(envelope.dump(), KeyId, padded(key.PublicKeyBase64Url())), Payload);

    EXPECT_EQ(MobileSignedManifest::DecodeBase64Url("-_8"), MobileSignedManifest::DecodeBase64Url("-_8="));
    // The characters stand for 62, 63 and 60, which is 18 bits: the first 16 are fb ff and the
    // last two are zero and dropped. The "-" and "_" also show that the URL alphabet is in use.
    EXPECT_EQ(MobileSignedManifest::DecodeBase64Url("-_8"), (ByteVector{0xfb, 0xff}));
    EXPECT_EQ(RefusalOf([] { MobileSignedManifest::DecodeBase64Url(""); }), Incomplete);
    EXPECT_EQ(RefusalOf([] { MobileSignedManifest::DecodeBase64Url("QUJDR"); }).kind, "format");
}

TEST(MobileSignedManifestSha256, AcceptsOnlySixtyFourLowerCaseHexDigits) {
    const std::string good = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
    EXPECT_TRUE(MobileSignedManifest::IsSha256(good));
    std::string upper = good;
    // Position 10 held a lower-case a, so the digit is the same and only its case is refused.
    upper[10] = 'A';
    std::string nonHex = good;
    // Index 63 is the last character, so a check that stopped early would miss it.
    nonHex[63] = 'g';
    for (const std::string& bad : {good.substr(1), good + "0", upper, nonHex, std::string()})
        EXPECT_FALSE(MobileSignedManifest::IsSha256(bad)) << bad;
}

// The openssl command as the signing peer: an envelope it signed verifies, so our reading of keys, payload bytes
// and signatures agrees with an independent Ed25519 implementation.
TEST(MobileSignedManifestPeer, VerifiesAnEnvelopeSignedByTheOpensslCommand) {
    TempDirectory directory;
    const auto key = directory.path() / "key.pem";
    const auto payload = directory.path() / "payload.json";
    const auto signature = directory.path() / "signature.bin";
    const auto publicKey = directory.path() / "public.der";
    TempDirectory::Write(payload, Payload);
    // The && stops at the first command that fails and passes its status on. With -rawin the
    // payload itself is signed and not a digest made beforehand, as Ed25519 expects.
    const std::string commands = "openssl genpkey -algorithm ed25519 -out '" + key.string() +
                                 "' && openssl pkeyutl -sign -rawin -inkey '" + key.string() + "' -in '" +
                                 payload.string() + "' -out '" + signature.string() + "' && openssl pkey -in '" +
                                 key.string() + "' -pubout -outform DER -out '" + publicKey.string() + "'";
    // Needs an openssl command that supports Ed25519 on the machine. Without its files the rest
    // has nothing to read, hence an assertion that ends the test.
    ASSERT_EQ(std::system(commands.c_str()), 0);

    const std::string der = TempDirectory::Read(publicKey);  // SubjectPublicKeyInfo: the raw key is its tail
    // Guards the subtraction below, which would wrap around for a shorter text because sizes are
    // unsigned.
    ASSERT_GE(der.size(), 32u);
    // Put together by hand and not by SignEnvelope, so the packer's signing has no part in the
    // result.
    const Json envelope = {{"envelopeVersion", 1},
                           {"algorithm", "Ed25519"},
                           {"keyId", KeyId},
                           {"payload", EncodeText(Payload)},
                           {"signature", EncodeText(TempDirectory::Read(signature))}};
    // The DER form of an Ed25519 public key has 44 bytes: a header of 12 and then the 32 key bytes
    // that Verify wants.
    EXPECT_EQ(MobileSignedManifest::Verify(envelope.dump(), KeyId, EncodeText(der.substr(der.size() - 32))), Payload);
}

}  // namespace
}  // namespace quorvel
