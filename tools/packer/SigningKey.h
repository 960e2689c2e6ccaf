#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Crypto.h"

namespace quorvel {

// An Ed25519 private key of the content tools. Keys live in files given on the command line (or only in memory,
// for tests and the stand-in server); none is ever part of the repository.
class SigningKey {
public:
    static SigningKey Generate();
    // A PEM private key file as `openssl genpkey -algorithm ed25519` writes it. Throws IoError or InvalidDataError.
    static SigningKey ReadPem(const std::filesystem::path& file);
    // Written readable by the owner only. Throws IoError.
    void WritePem(const std::filesystem::path& file) const;

    SigningKey(SigningKey&&) noexcept;
    SigningKey& operator=(SigningKey&&) noexcept;
    ~SigningKey();

    // The raw 32-byte public key in Base64url without padding, as trust anchors hold it.
    std::string PublicKeyBase64Url() const;
    // Pure Ed25519 over the whole message: 64 bytes.
    ByteVector Sign(std::span<const std::uint8_t> message) const;

private:
    struct Impl;
    explicit SigningKey(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The signed envelope around a payload text: version 1, algorithm "Ed25519", the key id, and the payload and the
// signature over its exact bytes in Base64url.
std::string SignEnvelope(std::string_view payload, std::string_view keyId, const SigningKey& key);

}  // namespace quorvel
