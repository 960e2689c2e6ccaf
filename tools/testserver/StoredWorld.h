#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "testserver/GameWarehouses.h"
#include "testserver/LobbyCharacterRecord.h"

// What the stand-in keeps across its runs: the backend's accounts, the lobby's characters and the game accounts'
// warehouses, in one JSON file
// (docs/formats.md, "Stand-in world store"). No secret is kept: an account holds only a salted hash of the key
// its client derives from the password.
namespace quorvel::testserver {

struct StoredGameAccount {
    std::int32_t id = 0;
    std::string name;
    bool operator==(const StoredGameAccount&) const = default;
};

struct StoredAccount {
    std::string username;
    std::string email;  // lower case
    bool verified = false;
    // The key-derivation parameters the client was given, which it derives the same key with again.
    std::string salt;  // hexadecimal
    std::int32_t memoryKiB = 0;
    std::int32_t iterations = 0;
    std::int32_t parallelism = 0;
    std::int32_t kdfVersion = 0;
    // Argon2id of the client's key under a salt of the backend's own (both hexadecimal).
    std::string keySalt;
    std::string keyHash;
    std::vector<StoredGameAccount> games;
    bool operator==(const StoredAccount&) const = default;
};

struct StoredCharacter {
    std::int32_t gameAccountId = 0;
    LobbyCharacterRecord character;
};

struct StoredWorld {
    std::vector<StoredAccount> accounts;
    std::vector<StoredCharacter> characters;
    std::map<std::int32_t, GameWarehouses::Cells> warehouses;  // by game account

    static constexpr std::int32_t Version = 1;
    // The largest file read back.
    static constexpr std::size_t MaxBytes = 16 * 1024 * 1024;

    // The file's text, and back. Parse throws FormatError for anything that is not such a file: wrong JSON, a
    // field missing or of the wrong kind or range, a game account named twice, a character of an unknown game
    // account, two characters in one slot, a warehouse of an unknown game account or with a cell out of range or
    // named twice. A file without warehouses (an older one) has none.
    std::string Write() const;
    static StoredWorld Parse(std::string_view text);
};

}  // namespace quorvel::testserver
