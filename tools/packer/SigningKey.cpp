/*
 * Creates, loads and stores Ed25519 keys through OpenSSL and signs payloads with them. The OpenSSL
 * key is held in a private structure defined here, so the header needs no OpenSSL types. A failed
 * OpenSSL call becomes an exception carrying the library's reason, and the envelope function
 * builds on the signing method to wrap a payload with its signature.
 */
#include "packer/SigningKey.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <sys/stat.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/core/Errors.h"

namespace quorvel {
namespace {

// Takes the oldest queued error and clears the rest, so that a later failure does not report a
// stale reason.
std::string OpenSslError(std::string_view what) {
    char text[256] = {};
    ERR_error_string_n(ERR_get_error(), text, sizeof text);
    ERR_clear_error();
    return std::string(what) + ": " + text;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

struct SigningKey::Impl {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key{nullptr, EVP_PKEY_free};
};

SigningKey::SigningKey(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// The moves and the destructor are defined here because deleting Impl needs its full definition. A
// moved-from key holds no Impl and may only be destroyed or assigned to.
SigningKey::SigningKey(SigningKey&&) noexcept = default;
SigningKey& SigningKey::operator=(SigningKey&&) noexcept = default;
SigningKey::~SigningKey() = default;

SigningKey SigningKey::Generate() {
    auto impl = std::make_unique<Impl>();
    impl->key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
    if (!impl->key) throw std::runtime_error(OpenSslError("Cannot generate an Ed25519 key"));
    return SigningKey(std::move(impl));
}

SigningKey SigningKey::ReadPem(const std::filesystem::path& file) {
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
    if (!in) throw IoError("Cannot open the key file " + file.string());
    auto impl = std::make_unique<Impl>();
    // With no callback given, OpenSSL itself asks for the pass phrase if the PEM is encrypted.
    impl->key.reset(PEM_read_PrivateKey(in.get(), nullptr, nullptr, nullptr));
    // Reading accepts other key types as well, such as RSA, so the type is checked separately.
    if (!impl->key || EVP_PKEY_get_base_id(impl->key.get()) != EVP_PKEY_ED25519)
        throw InvalidDataError(OpenSslError("The key file " + file.string() + " holds no Ed25519 private key"));
    return SigningKey(std::move(impl));
}

void SigningKey::WritePem(const std::filesystem::path& file) const {
    // Created with owner-only permissions from the start, never widened.
    const mode_t previous = ::umask(077);
    // The "x" mode refuses an existing file, so a key is never overwritten. With the mask 077 the
    // usual 0666 becomes 0600. The mask belongs to the whole process, so it is restored at once,
    // before the result is checked.
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wbx"));
    ::umask(previous);
    if (!out) throw IoError("Cannot create the key file " + file.string() + " (it must not exist yet)");
    if (!PEM_write_PrivateKey(out.get(), impl_->key.get(), nullptr, nullptr, 0, nullptr, nullptr) ||
        std::fflush(out.get()) != 0)
        throw IoError(OpenSslError("Cannot write the key file " + file.string()));
}

std::string SigningKey::PublicKeyBase64Url() const {
    std::uint8_t raw[Crypto::Ed25519PublicKeySize];
    // Holds the buffer's capacity on the way in and the number of bytes written on the way out.
    // The 32 bytes become 43 characters of Base64url.
    std::size_t length = sizeof raw;
    if (!EVP_PKEY_get_raw_public_key(impl_->key.get(), raw, &length) || length != sizeof raw)
        throw std::runtime_error(OpenSslError("Cannot read the public key"));
    return Crypto::Base64UrlEncode(raw);
}

ByteVector SigningKey::Sign(std::span<const std::uint8_t> message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    ByteVector signature(Crypto::Ed25519SignatureSize);
    std::size_t length = signature.size();
    // The digest stays null because Ed25519 does its own hashing, and the message must go through
    // in a single call. The same key and message give the same signature each time.
    if (!context || !EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, impl_->key.get()) ||
        !EVP_DigestSign(context.get(), signature.data(), &length, message.data(), message.size()) ||
        length != signature.size())
        throw std::runtime_error(OpenSslError("Cannot sign"));
    return signature;
}

// The signature covers the payload's raw bytes, not their Base64url form, so a reader must decode
// the payload before verifying. The envelope's own layout is not signed.
std::string SignEnvelope(std::string_view payload, std::string_view keyId, const SigningKey& key) {
    const auto bytes = Crypto::AsBytes(payload);
    nlohmann::ordered_json envelope = {
        {"envelopeVersion", 1},
        {"algorithm", "Ed25519"},
        {"keyId", keyId},
        {"payload", Crypto::Base64UrlEncode(bytes)},
        {"signature", Crypto::Base64UrlEncode(key.Sign(bytes))},
    };
    return envelope.dump(2) + "\n";
}

}  // namespace quorvel
