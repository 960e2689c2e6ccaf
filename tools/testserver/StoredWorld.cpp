/*
 * Turns a stored world into JSON text and back. Write lays out accounts, characters and warehouses
 * as three lists; Parse reads them in that order, because the later two are checked against the
 * game account ids gathered from the first. The small readers each fetch one field, check its type
 * and range, and end in Refuse when it does not fit, so Parse returns a complete world or throws.
 * A new field needs the same key in Write and in its reader.
 */
#include "testserver/StoredWorld.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/core/Text.h"

namespace quorvel::testserver {
namespace {

using Json = nlohmann::json;

constexpr std::string_view Format = "quorvel-standin-world";
constexpr std::size_t MaxText = 254;
constexpr std::size_t MaxList = 65536;
constexpr std::size_t MaxGameAccounts = 256;

// The one exit for bad input. As it never returns, the readers can use a value right after their
// check without an else branch.
[[noreturn]] void Refuse(const std::string& why) {
    throw FormatError("stand-in world store: " + why);
}

// The reference points into the parsed document and is valid only as long as that lives. An absent
// key is refused, so an optional field must be tested with contains first, as Parse does for the
// warehouses.
const Json& Field(const Json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) Refuse(std::string("no \"") + key + "\"");
    return *found;
}

// Lengths count bytes, not characters. An empty text is refused unless the caller passes 0 as the
// least length, as for gear and companions.
std::string TextOf(const Json& object, const char* key, std::size_t least = 1, std::size_t most = MaxText) {
    const Json& value = Field(object, key);
    if (!value.is_string()) Refuse(std::string("\"") + key + "\" is not a text");
    std::string text = value.get<std::string>();
    if (text.size() < least || text.size() > most) Refuse(std::string("\"") + key + "\" has a wrong length");
    // Every text of the store travels inside packets or lines, where a space or a control byte would split it.
    for (const char c : text) {
        // Compared as unsigned, since bytes of multi-byte UTF-8 letters may be negative as plain
        // char and would then count as control bytes.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) Refuse(std::string("\"") + key + "\" has a space");
    }
    return text;
}

// The bounds count hex digits, two to a byte: 32 digits stand for 16 bytes. Upper-case digits are
// refused, so a value has one spelling only.
std::string HexOf(const Json& object, const char* key, std::size_t least, std::size_t most) {
    std::string text = TextOf(object, key, least, most);
    if (text.find_first_not_of("0123456789abcdef") != std::string::npos || !Text::ParseHex(text)) {
        Refuse(std::string("\"") + key + "\" is not lower-case hexadecimal");
    }
    return text;
}

std::int32_t NumberOf(const Json& object, const char* key, std::int32_t least, std::int32_t most) {
    const Json& value = Field(object, key);
    if (!value.is_number_integer()) Refuse(std::string("\"") + key + "\" is not a whole number");
    // Read as 64 bits before the range check: 4294967297 is refused here, where a direct 32-bit
    // read would cut it down to 1. A number written as 3.0 is a floating-point value to the parser
    // and has already been refused.
    const auto number = value.get<std::int64_t>();
    if (number < least || number > most) Refuse(std::string("\"") + key + "\" is out of range");
    return static_cast<std::int32_t>(number);
}

// A list of more than MaxList entries is refused with the same message as a value that is no list.
// An empty list passes.
const Json& ListOf(const Json& object, const char* key) {
    const Json& value = Field(object, key);
    if (!value.is_array() || value.size() > MaxList) Refuse(std::string("\"") + key + "\" is not a list");
    return value;
}

const Json& ObjectIn(const Json& value) {
    if (!value.is_object()) Refuse("a list entry is not an object");
    return value;
}

StoredAccount ReadAccount(const Json& object) {
    StoredAccount account;
    account.username = TextOf(object, "username");
    account.email = TextOf(object, "email");
    const Json& verified = Field(object, "verified");
    if (!verified.is_boolean()) Refuse("\"verified\" is not true or false");
    account.verified = verified.get<bool>();
    account.salt = HexOf(object, "salt", 32, 64);
    // The ranges cap what a stored account can ask of the key derivation: 262144 KiB is 256 MiB.
    account.memoryKiB = NumberOf(object, "memoryKiB", 8, 262144);
    account.iterations = NumberOf(object, "iterations", 1, 16);
    account.parallelism = NumberOf(object, "parallelism", 1, 16);
    account.kdfVersion = NumberOf(object, "kdfVersion", 1, std::numeric_limits<std::int32_t>::max());
    account.keySalt = HexOf(object, "keySalt", 32, 32);
    account.keyHash = HexOf(object, "keyHash", 64, 64);
    const Json& games = ListOf(object, "gameAccounts");
    if (games.size() > MaxGameAccounts) Refuse("too many game accounts");
    for (const Json& game : games) {
        // Braces evaluate left to right, so ObjectIn has checked the entry before the name is
        // read. The id stops one short of the 32-bit maximum, so one more than any stored id still
        // fits.
        account.games.push_back(
            {NumberOf(ObjectIn(game), "id", 1, std::numeric_limits<std::int32_t>::max() - 1), TextOf(game, "name")});
    }
    return account;
}

StoredCharacter ReadCharacter(const Json& object) {
    StoredCharacter stored;
    stored.gameAccountId = NumberOf(object, "gameAccount", 1, std::numeric_limits<std::int32_t>::max());
    LobbyCharacterRecord& c = stored.character;
    // Three slots, 0 to 2; together with the duplicate check in Parse this limits a game account
    // to three characters.
    c.slot = NumberOf(object, "slot", 0, 2);
    c.name = TextOf(object, "name");
    // Narrower than the TextOf check above: "Ann" passes there but has only 3 bytes, one short of
    // the lobby's least.
    if (!LobbyCharacterRecord::AcceptableName(c.name)) Refuse("a name the lobby would refuse");
    c.gender = NumberOf(object, "gender", 0, 1);
    c.hairStyle = NumberOf(object, "hairStyle", 0, 1);
    c.hairColor = NumberOf(object, "hairColor", 0, 9);
    c.classId = NumberOf(object, "class", 0, 3);
    c.level = NumberOf(object, "level", 1, 999);
    c.gear = TextOf(object, "gear", 0);
    c.companions = TextOf(object, "companions", 0);
    c.summonedCompanions = NumberOf(object, "summonedCompanions", 0, 99);
    return stored;
}

// One game account's warehouse: its id and its cells.
std::pair<std::int32_t, GameWarehouses::Cells> ReadWarehouse(const Json& object) {
    const std::int32_t account = NumberOf(object, "gameAccount", 1, std::numeric_limits<std::int32_t>::max());
    GameWarehouses::Cells cells;
    for (const Json& entry : ListOf(object, "cells")) {
        const Json& cell = ObjectIn(entry);
        GameWarehouses::Stored stored;
        const std::int32_t at = NumberOf(cell, "cell", 0, GameWarehouses::Capacity - 1);
        // Has to be read before the quantity, whose upper limit depends on it: 1 in bag 0, 32767
        // in bags 1 and 2.
        stored.bag = NumberOf(cell, "bag", 0, 2);
        stored.item.vnum = NumberOf(cell, "vnum", 1, std::numeric_limits<std::int32_t>::max());
        // Equipment is kept one piece a cell.
        stored.item.quantity = NumberOf(cell, "quantity", 1, stored.bag == 0 ? 1 : 32767);
        stored.item.rarity = NumberOf(cell, "rarity", -128, 127);
        stored.item.upgrade = NumberOf(cell, "upgrade", 0, 255);
        // emplace leaves the first entry in place and reports false for a second one with the same
        // cell number, which refuses the whole file.
        if (!cells.emplace(at, stored).second) Refuse("a warehouse cell twice");
    }
    return {account, std::move(cells)};
}

}  // namespace

std::string StoredWorld::Write() const {
    // Made an array explicitly: a default Json is null, and with no accounts it would be written
    // as null, which ListOf refuses. The other lists start the same way.
    Json accountList = Json::array();
    for (const StoredAccount& a : accounts) {
        Json games = Json::array();
        // A braced list of name and value pairs becomes a JSON object, here one such as {"id": 7,
        // "name": "anna"}.
        for (const StoredGameAccount& game : a.games) games.push_back({{"id", game.id}, {"name", game.name}});
        accountList.push_back({{"username", a.username},
                               {"email", a.email},
                               {"verified", a.verified},
                               {"salt", a.salt},
                               {"memoryKiB", a.memoryKiB},
                               {"iterations", a.iterations},
                               {"parallelism", a.parallelism},
                               {"kdfVersion", a.kdfVersion},
                               {"keySalt", a.keySalt},
                               {"keyHash", a.keyHash},
                               {"gameAccounts", std::move(games)}});
    }
    Json characterList = Json::array();
    for (const StoredCharacter& stored : characters) {
        const LobbyCharacterRecord& c = stored.character;
        characterList.push_back({{"gameAccount", stored.gameAccountId},
                                 {"slot", c.slot},
                                 {"name", c.name},
                                 {"gender", c.gender},
                                 {"hairStyle", c.hairStyle},
                                 {"hairColor", c.hairColor},
                                 {"class", c.classId},
                                 {"level", c.level},
                                 {"gear", c.gear},
                                 {"companions", c.companions},
                                 {"summonedCompanions", c.summonedCompanions}});
    }
    Json warehouseList = Json::array();
    for (const auto& [account, cells] : warehouses) {
        Json cellList = Json::array();
        for (const auto& [cell, stored] : cells) {
            cellList.push_back({{"cell", cell},
                                {"bag", stored.bag},
                                {"vnum", stored.item.vnum},
                                {"quantity", stored.item.quantity},
                                {"rarity", stored.item.rarity},
                                {"upgrade", stored.item.upgrade}});
        }
        warehouseList.push_back({{"gameAccount", account}, {"cells", std::move(cellList)}});
    }
    // The library keeps object keys sorted, so the text starts with "accounts" whatever the order
    // here, and Parse looks fields up by name.
    const Json file = {{"format", Format},
                       {"version", Version},
                       {"accounts", std::move(accountList)},
                       {"characters", std::move(characterList)},
                       {"warehouses", std::move(warehouseList)}};
    // dump throws when a text is not valid UTF-8, so no string is returned then.
    return file.dump(2) + "\n";
}

StoredWorld StoredWorld::Parse(std::string_view text) {
    if (text.size() > MaxBytes) Refuse("too large");
    // With exceptions switched off, broken JSON comes back as a discarded value, and the next line
    // turns it into the same kind of error as other refusals.
    const Json file = Json::parse(text, nullptr, false);
    if (file.is_discarded() || !file.is_object()) Refuse("not a JSON object");
    if (TextOf(file, "format") != Format) Refuse("another kind of file");
    // The wide range lets a higher version number reach the comparison and be reported as another
    // version, not as out of range.
    if (NumberOf(file, "version", 0, std::numeric_limits<std::int32_t>::max()) != Version) Refuse("another version");
    StoredWorld world;
    std::set<std::string> emails;
    std::set<std::int32_t> games;
    for (const Json& entry : ListOf(file, "accounts")) {
        StoredAccount account = ReadAccount(ObjectIn(entry));
        // Addresses are compared byte for byte, so two that differ only in case count as
        // different.
        if (!emails.insert(account.email).second) Refuse("an address twice");
        for (const StoredGameAccount& game : account.games) {
            // The set spans all accounts, so an id can belong to one account only. It must be
            // complete before the characters and warehouses are read.
            if (!games.insert(game.id).second) Refuse("a game account twice");
        }
        world.accounts.push_back(std::move(account));
    }
    std::set<std::pair<std::int32_t, std::int32_t>> slots;
    for (const Json& entry : ListOf(file, "characters")) {
        StoredCharacter stored = ReadCharacter(ObjectIn(entry));
        if (!games.contains(stored.gameAccountId)) Refuse("a character of an unknown game account");
        // The key is the pair of game account and slot: slot 0 may occur under accounts 7 and 8,
        // but not twice under 7.
        if (!slots.insert({stored.gameAccountId, stored.character.slot}).second) Refuse("two characters in a slot");
        world.characters.push_back(std::move(stored));
    }
    // The one optional list: a file without it gives a world with no warehouses, while a present
    // value that is not a list is refused.
    if (file.contains("warehouses")) {
        for (const Json& entry : ListOf(file, "warehouses")) {
            auto [account, cells] = ReadWarehouse(ObjectIn(entry));
            if (!games.contains(account)) Refuse("a warehouse of an unknown game account");
            if (!world.warehouses.emplace(account, std::move(cells)).second) Refuse("a warehouse twice");
        }
    }
    return world;
}

}  // namespace quorvel::testserver
