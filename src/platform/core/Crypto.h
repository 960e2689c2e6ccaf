#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct evp_md_ctx_st;

namespace quorvel {

using ByteVector = std::vector<std::uint8_t>;
using Sha1Digest = std::array<std::uint8_t, 20>;
using Sha256Digest = std::array<std::uint8_t, 32>;

// The cryptographic primitives the client needs, over OpenSSL and libargon2. The client only hashes, verifies
// and derives; it never signs.
namespace Crypto {

// Text arguments are hashed as their bytes (UTF-8 for our strings).
inline std::span<const std::uint8_t> AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Sha1Digest Sha1(std::span<const std::uint8_t> data);
Sha256Digest Sha256(std::span<const std::uint8_t> data);
inline Sha1Digest Sha1(std::string_view text) {
    return Sha1(AsBytes(text));
}
inline Sha256Digest Sha256(std::string_view text) {
    return Sha256(AsBytes(text));
}
// Reads the file in chunks, so packs of any size hash in constant memory. Throws IoError. `betweenChunks`, when
// given, runs before each chunk is read, and what it throws ends the hashing (a cancellation check).
Sha256Digest Sha256File(const std::filesystem::path& path, const std::function<void()>& betweenChunks = {});

// SHA-256 of data that comes in pieces, such as a download as it is written.
class Sha256Hasher {
public:
    Sha256Hasher();
    ~Sha256Hasher();
    Sha256Hasher(const Sha256Hasher&) = delete;
    Sha256Hasher& operator=(const Sha256Hasher&) = delete;

    void Update(std::span<const std::uint8_t> data);
    // The digest of everything given; the hasher starts over after it.
    Sha256Digest Finish();

private:
    struct ContextFree {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, ContextFree> context_;
};

// Base64 of RFC 4648 section 4, with padding, without line breaks.
std::string Base64Encode(std::span<const std::uint8_t> bytes);
// Strict: a multiple of four characters from the alphabet, '=' only as one or two final characters.
// Throws FormatError otherwise. "" decodes to no bytes.
ByteVector Base64Decode(std::string_view text);
// Base64url of RFC 4648 section 5 without padding, as signed tokens (RFC 7515) write it.
std::string Base64UrlEncode(std::span<const std::uint8_t> bytes);
// Padding optional. '-' and '_' are read as '+' and '/' (which are accepted as well), the text is padded to a
// multiple of four and decoded strictly; a length of 1 modulo 4 or a character outside the alphabet throws
// FormatError.
ByteVector Base64UrlDecode(std::string_view text);

// From the operating system's cryptographic source. Throws std::runtime_error when it cannot deliver.
void RandomBytes(std::span<std::uint8_t> out);
ByteVector RandomBytes(std::size_t count);

constexpr std::size_t Ed25519PublicKeySize = 32;
constexpr std::size_t Ed25519SignatureSize = 64;
// Pure Ed25519 (RFC 8032, no context, no pre-hash) over the whole message with a raw 32-byte public key.
// False for a wrong key or signature length, an unusable key, or a signature that does not verify.
bool Ed25519Verify(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> message,
                   std::span<const std::uint8_t> signature);

// Every input of Argon2id (RFC 9106, version 0x13).
struct Argon2idInput {
    std::span<const std::uint8_t> password;        // the message P
    std::span<const std::uint8_t> salt;            // S, at least 8 bytes
    std::span<const std::uint8_t> secret;          // K, optional
    std::span<const std::uint8_t> associatedData;  // X, optional
    std::uint32_t iterations = 3;                  // t, passes
    std::uint32_t memoryKiB = 65536;               // m, at least 8 * parallelism
    std::uint32_t parallelism = 1;                 // p, lanes (also the threads used)
    std::uint32_t tagLength = 32;                  // T, bytes
};
// The tag. Throws InvalidDataError for inputs outside the algorithm's limits and std::bad_alloc when the memory
// cannot be had. Scratch memory is wiped by the library; the caller wipes the password and the tag when done.
ByteVector Argon2id(const Argon2idInput& input);

// Overwrites the bytes in a way the compiler may not optimise away.
void SecureWipe(std::span<std::uint8_t> bytes);
// Wipes the string's characters (not copies made earlier, nor a buffer it has already given up) and empties it.
void SecureWipe(std::string& text);

}  // namespace Crypto
}  // namespace quorvel
