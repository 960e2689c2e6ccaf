/*
 * Checks the steps by which a password becomes a client key: validating the derivation parameters,
 * converting and renewing the salt, deriving the key, and copying key and parameters into a
 * request record. Accepted() gives a valid set for tests to alter, and StatusOf turns a refusal
 * into a number to compare. Derived keys are held against the argon2 command, so that test needs a
 * shell that can find it.
 */
#include <gtest/gtest.h>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/use_future.hpp>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

#include "net/LauncherApi.h"

namespace quorvel {
namespace {

using Parameters = LauncherApi::Parameters;

Parameters Accepted() {
    Parameters p;
    p.schemaVersion = 1;
    p.algorithm = "argon2id";
    p.version = 19;
    p.salt = "00112233445566778899aabbccddeeff";
    p.memoryKiB = 19456;
    p.iterations = 2;
    p.parallelism = 1;
    p.keyLength = 32;
    p.kdfVersion = 1;
    return p;
}

// -1 means that no ApiException was thrown; 0 is the status that refused parameters carry in these
// tests. Other exception types pass through and fail the test.
std::int64_t StatusOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const LauncherApi::ApiException& failure) {
        return failure.Status();
    }
    return -1;
}

TEST(LauncherApiKey, ValidationBoundaries) {
    struct Case {
        const char* what;
        std::function<void(Parameters&)> change;
        bool accepted;
    };
    // Accepted ranges: parallelism and iterations 1 to 16, memory from 8 KiB per lane up to
    // 262144, and a salt of 32 to 64 hexadecimal digits, even in number. The salts with a g, a
    // space or a sign are 32 characters long, so the length check passes them and the digits
    // themselves must be tested; a lenient number parser could take the sign or the space.
    const Case cases[] = {
        {"as handed out", [](Parameters&) {}, true},
        {"schemaVersion 2", [](Parameters& p) { p.schemaVersion = 2; }, false},
        {"algorithm in capitals", [](Parameters& p) { p.algorithm = "Argon2id"; }, false},
        {"algorithm argon2i", [](Parameters& p) { p.algorithm = "argon2i"; }, false},
        {"version 16", [](Parameters& p) { p.version = 16; }, false},
        {"keyLength 16", [](Parameters& p) { p.keyLength = 16; }, false},
        {"keyLength 64", [](Parameters& p) { p.keyLength = 64; }, false},
        {"kdfVersion 0", [](Parameters& p) { p.kdfVersion = 0; }, false},
        {"kdfVersion 7", [](Parameters& p) { p.kdfVersion = 7; }, true},
        {"parallelism 0", [](Parameters& p) { p.parallelism = 0; }, false},
        {"parallelism 16",
         [](Parameters& p) {
             p.parallelism = 16;
             // The least memory for sixteen lanes, 8 x 16. The row for 17 keeps 19456, well above
             // 8 x 17 = 136, so there the lane count alone is refused.
             p.memoryKiB = 128;
         },
         true},
        {"parallelism 17", [](Parameters& p) { p.parallelism = 17; }, false},
        {"iterations 0", [](Parameters& p) { p.iterations = 0; }, false},
        {"iterations 1", [](Parameters& p) { p.iterations = 1; }, true},
        {"iterations 16", [](Parameters& p) { p.iterations = 16; }, true},
        {"iterations 17", [](Parameters& p) { p.iterations = 17; }, false},
        {"memory 8 x parallelism",
         [](Parameters& p) {
             p.parallelism = 4;
             p.memoryKiB = 32;
         },
         true},
        {"memory one below",
         [](Parameters& p) {
             p.parallelism = 4;
             p.memoryKiB = 31;
         },
         false},
        {"memory 262144", [](Parameters& p) { p.memoryKiB = 262144; }, true},
        {"memory 262145", [](Parameters& p) { p.memoryKiB = 262145; }, false},
        {"salt 31 digits", [](Parameters& p) { p.salt = std::string(31, 'a'); }, false},
        {"salt 32 digits", [](Parameters& p) { p.salt = std::string(32, 'a'); }, true},
        {"salt 33 digits", [](Parameters& p) { p.salt = std::string(33, 'a'); }, false},
        {"salt 64 digits", [](Parameters& p) { p.salt = std::string(64, 'f'); }, true},
        {"salt 66 digits", [](Parameters& p) { p.salt = std::string(66, 'f'); }, false},
        {"salt upper case", [](Parameters& p) { p.salt = "00112233445566778899AABBCCDDEEFF"; }, true},
        {"salt with g", [](Parameters& p) { p.salt = "00112233445566778899aabbccddeefg"; }, false},
        {"salt with space", [](Parameters& p) { p.salt = "00112233445566778899aabbccdd eef"; }, false},
        {"salt with sign", [](Parameters& p) { p.salt = "+0112233445566778899aabbccddeeff"; }, false},
        {"salt missing", [](Parameters& p) { p.salt.clear(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Parameters p = Accepted();
        c.change(p);
        EXPECT_EQ(StatusOf([&] { p.Validate(); }), c.accepted ? -1 : 0);
    }
}

TEST(LauncherApiKey, SaltBytesAndHex) {
    Parameters p = Accepted();
    // Reading takes capitals while Hex writes small letters, so a round trip may change the text
    // but not the bytes.
    p.salt = "00112233445566778899AABBCCDDEEFF";
    const std::vector<std::uint8_t> expected = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                                0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
    EXPECT_EQ(p.GetSalt(), expected);
    EXPECT_EQ(LauncherApi::Hex(expected), "00112233445566778899aabbccddeeff");
    EXPECT_EQ(LauncherApi::Hex({}), "");
}

TEST(LauncherApiKey, FreshSaltReplacesTheSaltInPlace) {
    std::set<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        Parameters p = Accepted();
        // Each round starts from the same salt, so a result left unchanged or worked out from the
        // old salt alone would repeat and leave fewer than three in the set.
        Parameters& result = LauncherApi::FreshSalt(p);
        EXPECT_EQ(&result, &p);
        ASSERT_EQ(p.salt.size(), 32u);
        EXPECT_EQ(p.salt.find_first_not_of("0123456789abcdef"), std::string::npos);
        seen.insert(p.salt);
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST(LauncherApiKey, FreshSaltRefusesAnInvalidOwnSalt) {
    Parameters p = Accepted();
    // The old salt is checked although it is about to be replaced, and a refusal leaves it as it
    // was.
    p.salt = "abc";
    EXPECT_EQ(StatusOf([&] { LauncherApi::FreshSalt(p); }), 0);
    EXPECT_EQ(p.salt, "abc");
}

TEST(LauncherApiKey, CredentialCarriesKeyAndParameters) {
    Parameters p = Accepted();
    // Differs from the 1 in Accepted(), so a constant in place of the copied field would be
    // noticed.
    p.kdfVersion = 3;
    auto record = LauncherApi::Credential<LauncherApi::RegistrationRequest>(p, "k3y");
    EXPECT_EQ(record.clientKey, "k3y");
    EXPECT_EQ(record.salt, p.salt);
    EXPECT_EQ(record.memoryKiB, 19456);
    EXPECT_EQ(record.iterations, 2);
    EXPECT_EQ(record.parallelism, 1);
    EXPECT_EQ(record.kdfVersion, 3);
    EXPECT_TRUE(record.username.empty());
}

std::string Derive(std::string password, const Parameters& parameters) {
    boost::asio::io_context io;
    auto result =
        boost::asio::co_spawn(io, LauncherApi::DeriveKey(std::move(password), parameters), boost::asio::use_future);
    // Returns once the coroutine has ended, so the referenced parameters stay alive for it. An
    // exception is kept in the future and thrown by get(), which is how StatusOf sees a refusal.
    io.run();
    return result.get();
}

// The reference command's raw output for the same inputs. Its salt argument is taken as bytes, so the
// salts here are ASCII text written in hexadecimal.
std::string ReferenceKey(const char* password, const char* salt, const Parameters& p) {
    // printf with %s sends the password without a trailing newline, which would otherwise become
    // part of it. Both inputs stand between single quotes in the shell, so neither may contain
    // one.
    char command[512];
    std::snprintf(command, sizeof command, "printf '%%s' '%s' | argon2 '%s' -id -t %d -k %d -p %d -l %d -r", password,
                  salt, p.iterations, p.memoryKiB, p.parallelism, p.keyLength);
    std::FILE* pipe = popen(command, "r");
    if (!pipe) return {};
    char line[256] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    // A command that cannot be run prints nothing to the pipe, so the result is empty and the
    // caller's length check reports it.
    std::string text = read ? line : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

TEST(LauncherApiKey, DerivedKeysMatchTheReferenceCommand) {
    struct Case {
        const char* password;
        const char* salt;
        int memoryKiB;
        int iterations;
        int parallelism;
    };
    const Case cases[] = {
        {"correct horse", "somesaltsomesalt", 19456, 2, 1},                   // what the stand-in backend hands out
        {"p\xC3\xA4sswort", "0123456789abcdefghijklmnopqrstuv", 4096, 3, 4},  // UTF-8 password, 32-byte salt
        {"x", "tinysalt-tinysalt", 8, 1, 1},                                  // the least memory accepted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password);
        Parameters p = Accepted();
        // The command takes the salt's characters as bytes, while the parameters want them in
        // hexadecimal: the 16 letters of somesaltsomesalt become 32 digits beginning 736f6d65.
        p.salt = LauncherApi::Hex(std::span(reinterpret_cast<const std::uint8_t*>(c.salt), std::strlen(c.salt)));
        p.memoryKiB = c.memoryKiB;
        p.iterations = c.iterations;
        p.parallelism = c.parallelism;
        const std::string expected = ReferenceKey(c.password, c.salt, p);
        // 32 key bytes make 64 digits. Stopping here keeps the output of a failed command from
        // being compared as if it were a key.
        ASSERT_EQ(expected.size(), 64u) << "the argon2 command gave no key";
        EXPECT_EQ(Derive(c.password, p), expected);
    }
}

TEST(LauncherApiKey, DeriveRefusesParametersBeforeAnyWork) {
    Parameters p = Accepted();
    p.iterations = 0;
    EXPECT_EQ(StatusOf([&] { Derive("secret", p); }), 0);
}

}  // namespace
}  // namespace quorvel
