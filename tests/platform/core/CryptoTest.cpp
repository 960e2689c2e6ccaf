/*
 * Checks the Crypto functions against published vectors and then against altered or malformed
 * input. Expected values are written as hex and pass through Text::Hex or FromHex, so a failure
 * shows readable digests. Failures come in two forms: hashing, decoding and key derivation throw,
 * while signature verification returns false. The hashing tests also fix how data is fed in, by
 * file chunks or by pieces of any size, since neither may change the digest.
 */
#include "platform/core/Crypto.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "TempDirectory.h"
#include "platform/core/Errors.h"
#include "platform/core/Text.h"

namespace quorvel {
namespace {

// Throws on malformed hex, so a typing error in a vector ends the test instead of passing as other
// data.
ByteVector FromHex(std::string_view hex) {
    auto bytes = Text::ParseHex(hex);
    if (!bytes) throw std::invalid_argument("bad hex in test");
    return *bytes;
}

// 56 bytes, or 448 bits. The padding byte and the 8-byte length no longer fit in the same 64-byte
// block (56 + 9 = 65), so hashing needs a second one.
const std::string Fips448 = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";

TEST(CryptoHash, FipsExamples) {
    EXPECT_EQ(Text::Hex(Crypto::Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Text::Hex(Crypto::Sha1(Fips448)), "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
    EXPECT_EQ(Text::Hex(Crypto::Sha1("")), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
    EXPECT_EQ(Text::Hex(Crypto::Sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Text::Hex(Crypto::Sha256(Fips448)), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Text::Hex(Crypto::Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(CryptoHash, StreamedFileOfOneMillionAs) {
    TempDirectory temp;
    auto file = temp.path() / "million";
    TempDirectory::Write(file, std::string(1000000, 'a'));  // spans many read chunks, ending mid-chunk
    EXPECT_EQ(Text::Hex(Crypto::Sha256File(file)), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    TempDirectory::Write(file, "");
    EXPECT_EQ(Text::Hex(Crypto::Sha256File(file)), Text::Hex(Crypto::Sha256("")));
    // A file that cannot be read is an error and must not look like an empty one.
    EXPECT_THROW(Crypto::Sha256File(temp.path() / "missing"), IoError);
}

TEST(CryptoHash, AFileHashStopsWhenTheCheckBetweenChunksThrows) {
    TempDirectory temp;
    auto file = temp.path() / "million";
    TempDirectory::Write(file, std::string(1000000, 'a'));
    int chunks = 0;
    EXPECT_EQ(Text::Hex(Crypto::Sha256File(file, [&] { ++chunks; })),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // 15 times 65536 is 983040, which leaves 16960 bytes for the sixteenth chunk. The check does
    // not run again at the end of the file.
    EXPECT_EQ(chunks, 16) << "15 full chunks of 64 KiB, then the rest";
    chunks = 0;
    EXPECT_THROW(Crypto::Sha256File(file,
                                    [&] {
                                        if (++chunks == 3) throw OperationCancelled();
                                    }),
                 OperationCancelled);
    // The exception passes through the hash function unchanged, and no chunk is taken after the
    // third check.
    EXPECT_EQ(chunks, 3);
}

TEST(CryptoHash, PiecesHashAsTheWholeAndTheHasherStartsOver) {
    const std::string million(1000000, 'a');
    Crypto::Sha256Hasher hasher;
    // Piece sizes run 1, 4, 13, 40, 121 and so on, never above 65537, so pieces start and end at
    // odd places within the hash's blocks. The position moves on by the old size before the new
    // one is computed, and substr shortens the last piece.
    for (std::size_t at = 0, piece = 1; at < million.size(); at += piece, piece = piece * 3 % 65537 + 1) {
        hasher.Update(Crypto::AsBytes(std::string_view(million).substr(at, piece)));
    }
    EXPECT_EQ(Text::Hex(hasher.Finish()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
    // Finish also resets the hasher: a second call gives the digest of no data, and the next
    // Update begins a new message.
    EXPECT_EQ(Text::Hex(hasher.Finish()), Text::Hex(Crypto::Sha256("")));
    hasher.Update(Crypto::AsBytes("abc"));
    EXPECT_EQ(hasher.Finish(), Crypto::Sha256("abc"));
}

struct Base64Case {
    const char* plain;
    const char* encoded;
};
// RFC 4648 section 10.
const Base64Case Rfc4648[] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"}};

ByteVector BytesOf(std::string_view text) {
    return ByteVector(text.begin(), text.end());
}

TEST(CryptoBase64, Rfc4648Vectors) {
    for (const auto& c : Rfc4648) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(Crypto::Base64Encode(Crypto::AsBytes(c.plain)), c.encoded);
        EXPECT_EQ(Crypto::Base64Decode(c.encoded), BytesOf(c.plain));
        // Dropping the padding is enough to get the URL form here, because none of these encodings
        // contains + or /, the two characters that differ.
        std::string unpadded = c.encoded;
        while (!unpadded.empty() && unpadded.back() == '=') unpadded.pop_back();
        EXPECT_EQ(Crypto::Base64UrlEncode(Crypto::AsBytes(c.plain)), unpadded);
        EXPECT_EQ(Crypto::Base64UrlDecode(unpadded), BytesOf(c.plain));
        EXPECT_EQ(Crypto::Base64UrlDecode(c.encoded), BytesOf(c.plain));  // padding is optional, not refused
    }
}

TEST(CryptoBase64, UrlAlphabetAndMalformedInput) {
    // These 24 bits split into the six-bit values 62, 63, 62, 63, so the result uses just the two
    // characters in which the alphabets differ.
    const std::uint8_t bytes[] = {0xfb, 0xff, 0xbf};
    EXPECT_EQ(Crypto::Base64Encode(bytes), "+/+/");
    EXPECT_EQ(Crypto::Base64UrlEncode(bytes), "-_-_");
    EXPECT_EQ(Crypto::Base64UrlDecode("-_-_"), ByteVector(std::begin(bytes), std::end(bytes)));
    // The URL decoder takes both alphabets; the standard decoder does not, as Zm9- and Zm9_ below
    // show.
    EXPECT_EQ(Crypto::Base64UrlDecode("+/+/"), ByteVector(std::begin(bytes), std::end(bytes)));
    // The strict decoder refuses missing or misplaced padding, white space, anything after the
    // padding and characters outside its alphabet.
    for (const char* bad :
         {"Zg", "Zg=", "Z===", "====", "Zm9v YmFy", "Zm9v\nYmFy", "Zg==Zg==", "Zm9-", "Zm9_", "Zm*v", "Zg=a"}) {
        EXPECT_THROW(Crypto::Base64Decode(bad), FormatError) << bad;
    }
    // A single character left over holds only six bits, less than a byte, so Z and Zm9vY cannot be
    // decoded even though padding is optional.
    for (const char* bad : {"Z", "Zm9vY", "Zm9v*", "Zm9v Yg", "Zg==="}) {
        EXPECT_THROW(Crypto::Base64UrlDecode(bad), FormatError) << bad;
    }
}

TEST(CryptoRandom, FillsAndDiffers) {
    ByteVector a = Crypto::RandomBytes(32), b = Crypto::RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two equal draws of 32 random bytes are too unlikely to make this test unstable.
    EXPECT_NE(a, b);
    EXPECT_NE(a, ByteVector(32, 0));
    EXPECT_TRUE(Crypto::RandomBytes(0).empty());
}

// Key, message and signature are hex. Adjacent string literals join into one, so each signature is
// 128 digits, or 64 bytes.
struct Ed25519Case {
    const char* name;
    const char* publicKey;
    const char* message;
    const char* signature;
};
// RFC 8032 section 7.1, TEST 1 to 3.
const Ed25519Case Rfc8032[] = {
    {"TEST 1", "d75a980182b10ab7d54bfed3c964073a0ee172f3daa62325af021a68f707511a", "",
     "e5564300c360ac729086e2cc806e828a84877f1eb8e5d974d873e065224901555fb8821590a33bacc61e39701cf9b46bd25bf5f0595bbe246"
     "5"
     "5141438e7a100b"},
    {"TEST 2", "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c", "72",
     "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb"
     "0"
     "0d291612bb0c00"},
    {"TEST 3", "fc51cd8e6218a1a38da47ed00230f0580816ed13ba3303ac5deb911548908025", "af82",
     "6291d657deec24024827e69c3abe01a30ce548a284743a445e3680d7db5ac3ac18ff9b538d16f290ae67f760984dc6594a7c15e9716ed28dc"
     "0"
     "27beceea1ec40a"},
};

TEST(CryptoEd25519, Rfc8032VectorsVerify) {
    for (const auto& c : Rfc8032) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Crypto::Ed25519Verify(FromHex(c.publicKey), FromHex(c.message), FromHex(c.signature)));
    }
}

TEST(CryptoEd25519, AnyChangeFailsVerification) {
    // The third vector has a two-byte message, so there is a second byte to alter.
    const auto& c = Rfc8032[2];
    ByteVector key = FromHex(c.publicKey), message = FromHex(c.message), signature = FromHex(c.signature);
    ByteVector tamperedMessage = message;
    tamperedMessage[1] ^= 0x01;
    EXPECT_FALSE(Crypto::Ed25519Verify(key, tamperedMessage, signature));
    ByteVector longerMessage = message;
    longerMessage.push_back(0);
    EXPECT_FALSE(Crypto::Ed25519Verify(key, longerMessage, signature));
    ByteVector tamperedSignature = signature;
    // Byte 40 lies in the second half of the signature, the scalar that follows the 32-byte curve
    // point.
    tamperedSignature[40] ^= 0x80;
    EXPECT_FALSE(Crypto::Ed25519Verify(key, message, tamperedSignature));
    EXPECT_FALSE(Crypto::Ed25519Verify(FromHex(Rfc8032[1].publicKey), message, signature));  // another key
    // Wrong lengths are refused before any verification.
    EXPECT_FALSE(Crypto::Ed25519Verify(ByteVector(key.begin(), key.end() - 1), message, signature));
    // The first 32 bytes are still the right key, so an implementation that read only those would
    // wrongly accept it.
    ByteVector longKey = key;
    longKey.push_back(0);
    EXPECT_FALSE(Crypto::Ed25519Verify(longKey, message, signature));
    EXPECT_FALSE(Crypto::Ed25519Verify(key, message, ByteVector(signature.begin(), signature.end() - 1)));
    ByteVector longSignature = signature;
    longSignature.push_back(0);
    EXPECT_FALSE(Crypto::Ed25519Verify(key, message, longSignature));
}

TEST(CryptoArgon2id, Rfc9106Vector) {
    // RFC 9106 section 5.3: every input present, including the secret K and associated data X.
    ByteVector password(32, 0x01), salt(16, 0x02), secret(8, 0x03), associated(12, 0x04);
    // After the four byte inputs come iterations, memory in KiB, parallelism and tag length. 32
    // KiB for 4 lanes is exactly the minimum of 8 per lane.
    Crypto::Argon2idInput input{password, salt, secret, associated, 3, 32, 4, 32};
    EXPECT_EQ(Text::Hex(Crypto::Argon2id(input)), "0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659");
    // Taking away one optional input must change the tag, which shows that it really enters the
    // hash.
    input.associatedData = {};
    EXPECT_NE(Text::Hex(Crypto::Argon2id(input)), "0d640df58d78766c08c037a34a8b53c9d01ef0452d75b65eb52520e96b01e659");
}

TEST(CryptoArgon2id, PasswordOnlyMatchesTheReferenceCommand) {
    // `printf 'correct horse battery staple' | argon2 saltsaltsaltsalt -id -t 2 -m 6 -p 2 -l 32 -v 13 -r`
    std::string password = "correct horse battery staple";
    Crypto::Argon2idInput input;
    input.password = Crypto::AsBytes(password);
    input.salt = Crypto::AsBytes("saltsaltsaltsalt");
    input.iterations = 2;
    // The command takes memory as a power of two, so its -m 6 is 64 KiB here.
    input.memoryKiB = 64;
    input.parallelism = 2;
    input.tagLength = 32;
    ByteVector tag = Crypto::Argon2id(input);
    EXPECT_EQ(Text::Hex(tag), "e54ef2b57cc3365244b93f4ebd2d0589c371a6dba1d835002d59a23a2d47249a");
    Crypto::SecureWipe(tag);
    // Wiping a byte vector keeps its size and zeroes the contents, while a string ends up empty.
    EXPECT_EQ(tag, ByteVector(32, 0));
    Crypto::SecureWipe(password);
    EXPECT_TRUE(password.empty());
}

TEST(CryptoArgon2id, InputsOutsideTheLimitsThrow) {
    ByteVector password(8, 1), salt(16, 2);
    // Starts from a valid input and changes one field, so a throw can be blamed on that field. The
    // input holds spans, so the two vectors above must outlive the cases built from them.
    auto with = [&](auto change) {
        Crypto::Argon2idInput input{password, salt, {}, {}, 1, 64, 2, 32};
        change(input);
        return input;
    };
    const Crypto::Argon2idInput bad[] = {
        with([](auto& in) { in.iterations = 0; }),
        with([](auto& in) { in.memoryKiB = 15; }),  // below 8 per lane
        with([](auto& in) { in.parallelism = 0; }),
        with([](auto& in) { in.tagLength = 3; }),
        with([&](auto& in) { in.salt = std::span<const std::uint8_t>(salt).first(7); }),
    };
    for (const auto& input : bad) EXPECT_THROW(Crypto::Argon2id(input), InvalidDataError);
    // The smallest memory allowed for two lanes, 2 times 8 KiB; with 15 the same input is refused.
    EXPECT_EQ(Crypto::Argon2id(with([](auto& in) { in.memoryKiB = 16; })).size(), 32u);
}

}  // namespace
}  // namespace quorvel
