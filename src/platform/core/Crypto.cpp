/*
 * Wraps OpenSSL's digests, Base64, random bytes and Ed25519, and libargon2's Argon2id, behind
 * spans and value types. Digests go through StartDigest, Update and Finish, whether over one
 * buffer or piece by piece with Sha256Hasher. Both Base64 decoders end in DecodeCheckedBase64, the
 * URL form after restoring the standard alphabet and padding. Failures throw, except in
 * Ed25519Verify, which answers false both for a wrong signature and for a key or context it cannot
 * set up.
 */
#include "platform/core/Crypto.h"

#include <argon2.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <fstream>
#include <limits>
#include <memory>
#include <new>
#include <stdexcept>

#include "platform/core/Errors.h"

namespace quorvel::Crypto {
namespace {

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
using DigestContext = std::unique_ptr<EVP_MD_CTX, DigestContextDeleter>;

// Gives an initialised context or throws, so callers need no null check; the deleter also frees a
// context whose initialisation failed.
DigestContext StartDigest(const EVP_MD* type) {
    DigestContext context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), type, nullptr) != 1)
        throw std::runtime_error("digest unavailable");
    return context;
}

void Update(EVP_MD_CTX* context, const void* data, std::size_t size) {
    if (EVP_DigestUpdate(context, data, size) != 1) throw std::runtime_error("digest failed");
}

// N must be the digest type's own size, 20 for SHA-1 and 32 for SHA-256: OpenSSL writes that many
// bytes and is not told how large the array is.
template <std::size_t N>
std::array<std::uint8_t, N> Finish(EVP_MD_CTX* context) {
    std::array<std::uint8_t, N> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, digest.data(), &length) != 1 || length != N)
        throw std::runtime_error("digest failed");
    return digest;
}

template <std::size_t N>
std::array<std::uint8_t, N> Digest(const EVP_MD* type, std::span<const std::uint8_t> data) {
    auto context = StartDigest(type);
    Update(context.get(), data.data(), data.size());
    return Finish<N>(context.get());
}

constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// OpenSSL's block decoder skips white space and counts '=' as data; the shape is checked here first.
ByteVector DecodeCheckedBase64(std::string_view text) {
    if (text.size() % 4 != 0) throw FormatError("Base64 text length is not a multiple of four.");
    std::size_t padding = 0;
    // A non-empty text has at least four characters here, so size() - 2 cannot wrap. At most two
    // '=' count as padding: in "A===" the second character is still checked against the alphabet
    // and refused.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (Base64Alphabet.find(text[i]) == std::string_view::npos)
            throw FormatError("Base64 text holds a character outside its alphabet.");
    if (text.size() / 4 > static_cast<std::size_t>(std::numeric_limits<int>::max() / 3))
        throw FormatError("Base64 text is too long.");
    ByteVector bytes(text.size() / 4 * 3);
    int written = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (written < 0 || static_cast<std::size_t>(written) != bytes.size())
        throw FormatError("Base64 text could not be decoded.");
    // The block decoder gives three bytes for every four characters, with zeros for the padding:
    // "TWE=" decodes to three bytes and is cut to the two of "Ma".
    bytes.resize(bytes.size() - padding);
    return bytes;
}

}  // namespace

Sha1Digest Sha1(std::span<const std::uint8_t> data) {
    return Digest<20>(EVP_sha1(), data);
}

Sha256Digest Sha256(std::span<const std::uint8_t> data) {
    return Digest<32>(EVP_sha256(), data);
}

Sha256Digest Sha256File(const std::filesystem::path& path, const std::function<void()>& betweenChunks) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError("Cannot open " + path.string());
    Sha256Hasher hasher;
    std::vector<std::uint8_t> chunk(64 * 1024);
    while (in) {
        // Runs before every read, including the first; an exception from it abandons the hashing,
        // and the stream closes itself.
        if (betweenChunks) betweenChunks();
        in.read(reinterpret_cast<char*>(chunk.data()), static_cast<std::streamsize>(chunk.size()));
        // A short last read sets the fail state but still delivers bytes, and gcount tells how
        // many: 100000 bytes go in as 65536 and then 34464.
        hasher.Update(std::span(chunk).first(static_cast<std::size_t>(in.gcount())));
    }
    // Reaching the end of the file also ends the loop, so only bad() counts as a read error.
    if (in.bad()) throw IoError("Cannot read " + path.string());
    return hasher.Finish();
}

void Sha256Hasher::ContextFree::operator()(evp_md_ctx_st* context) const {
    EVP_MD_CTX_free(context);
}

// The hasher frees its context through its own deleter type, so ownership is handed over with
// release().
Sha256Hasher::Sha256Hasher() : context_(StartDigest(EVP_sha256()).release()) {}

Sha256Hasher::~Sha256Hasher() = default;

void Sha256Hasher::Update(std::span<const std::uint8_t> data) {
    // Qualified, because the plain name would find this member function instead of the helper.
    quorvel::Crypto::Update(context_.get(), data.data(), data.size());
}

Sha256Digest Sha256Hasher::Finish() {
    const auto digest = quorvel::Crypto::Finish<32>(context_.get());
    // Starts a fresh digest, so the hasher can take another message after Finish.
    if (EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) throw std::runtime_error("digest unavailable");
    return digest;
}

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    // Four characters come out for every three bytes, and this limit keeps that length within the
    // int that EVP_EncodeBlock returns.
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max() / 4 * 3))
        throw std::length_error("too many bytes for Base64");
    // Four characters for each started group of three bytes, plus the zero that EVP_EncodeBlock
    // appends: 5 bytes need 9, and the resize below leaves 8.
    std::string text((bytes.size() + 2) / 3 * 4 + 1, '\0');
    int written =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(), static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    return text;
}

ByteVector Base64Decode(std::string_view text) {
    return DecodeCheckedBase64(text);
}

std::string Base64UrlEncode(std::span<const std::uint8_t> bytes) {
    std::string text = Base64Encode(bytes);
    while (!text.empty() && text.back() == '=') text.pop_back();
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
    return text;
}

ByteVector Base64UrlDecode(std::string_view text) {
    // Text that is already padded or uses '+' and '/' passes as well. Six characters gain two '=';
    // five would gain three, which DecodeCheckedBase64 refuses.
    std::string standard(text);
    for (char& c : standard) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
    }
    while (standard.size() % 4 != 0) standard += '=';
    return DecodeCheckedBase64(standard);
}

void RandomBytes(std::span<std::uint8_t> out) {
    // RAND_bytes takes an int count; large requests go in chunks.
    while (!out.empty()) {
        std::size_t chunk = std::min<std::size_t>(out.size(), 1 << 20);
        if (RAND_bytes(out.data(), static_cast<int>(chunk)) != 1)
            throw std::runtime_error("The cryptographic random source failed.");
        out = out.subspan(chunk);
    }
}

ByteVector RandomBytes(std::size_t count) {
    ByteVector bytes(count);
    RandomBytes(bytes);
    return bytes;
}

bool Ed25519Verify(std::span<const std::uint8_t> publicKey, std::span<const std::uint8_t> message,
                   std::span<const std::uint8_t> signature) {
    if (publicKey.size() != Ed25519PublicKeySize || signature.size() != Ed25519SignatureSize) return false;
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, publicKey.data(), publicKey.size()));
    if (!key) return false;
    DigestContext context(EVP_MD_CTX_new());
    // The digest type is null because Ed25519 does its own hashing. It also needs the whole
    // message in one call, hence no separate updates.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
    // A mismatch gives 0 and other errors can be negative, so only exactly 1 is a valid signature.
    return EVP_DigestVerify(context.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
}

ByteVector Argon2id(const Argon2idInput& input) {
    auto length = [](std::span<const std::uint8_t> bytes) -> std::uint32_t {
        // Narrowing a longer size would silently hash only part of the input.
        if (bytes.size() > std::numeric_limits<std::uint32_t>::max())
            throw InvalidDataError("Argon2id input is too long.");
        return static_cast<std::uint32_t>(bytes.size());
    };
    // libargon2 takes non-const pointers but only reads them unless asked to clear them, which is not asked.
    auto pointer = [](std::span<const std::uint8_t> bytes) {
        // An empty span becomes null with length 0. Where libargon2 demands a minimum, as for the
        // salt, it reports an error that turns into InvalidDataError below.
        return bytes.empty() ? nullptr : const_cast<std::uint8_t*>(bytes.data());
    };
    ByteVector tag(input.tagLength);
    // Zeroed, so the allocator callbacks stay null and libargon2 uses its own allocation.
    argon2_context context{};
    context.out = tag.data();
    context.outlen = input.tagLength;
    context.pwd = pointer(input.password);
    context.pwdlen = length(input.password);
    context.salt = pointer(input.salt);
    context.saltlen = length(input.salt);
    context.secret = pointer(input.secret);
    context.secretlen = length(input.secret);
    context.ad = pointer(input.associatedData);
    context.adlen = length(input.associatedData);
    context.t_cost = input.iterations;
    context.m_cost = input.memoryKiB;
    // The lane count is part of the computation and changes the tag; the thread count only sets
    // how many lanes run at once.
    context.lanes = input.parallelism;
    context.threads = input.parallelism;
    context.version = ARGON2_VERSION_13;
    context.flags = ARGON2_DEFAULT_FLAGS;
    int result = argon2_ctx(&context, Argon2_id);
    if (result == ARGON2_OK) return tag;
    // The buffer is wiped before either exception leaves. Running out of memory is reported apart
    // from bad parameters, since the same input may succeed later.
    SecureWipe(tag);
    if (result == ARGON2_MEMORY_ALLOCATION_ERROR) throw std::bad_alloc();
    throw InvalidDataError(std::string("Argon2id: ") + argon2_error_message(result));
}

void SecureWipe(std::span<std::uint8_t> bytes) {
    // A plain memset of memory that is not read again may be optimised away; OPENSSL_cleanse is
    // not.
    if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

void SecureWipe(std::string& text) {
    // Wiped before clear(), because size() tells how many bytes to overwrite.
    if (!text.empty()) OPENSSL_cleanse(text.data(), text.size());
    text.clear();
}

}  // namespace quorvel::Crypto
