/*
 * Checks that a StoredWorld survives being written and parsed, that damaged text is refused with
 * FormatError, and that a StoredWorldFile carries accounts, characters and warehouses from one
 * backend and lobby to the next. Sample builds the world whose entries the refusal cases address
 * by index. The restart test opens the file, registers an account, saves once the state is in
 * place, and then opens the same path with a second backend and lobby.
 */
#include "testserver/StoredWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/TempDirectory.h"
#include "testserver/AccountBackend.h"
#include "testserver/GameLobby.h"
#include "testserver/StoredWorldFile.h"

namespace quorvel::testserver {
namespace {

using Json = nlohmann::json;

const std::string Key(64, 'a');
const std::string Salt(32, '5');

// The refusal cases lean on these details: ann owns game accounts 1 and 4 while bob owns none, the
// characters sit under ann's ids, and the warehouse belongs to account 4. Changing an id or the
// order here can turn a spoiled file into a sound one.
StoredWorld Sample() {
    StoredWorld world;
    world.accounts.push_back({"ann",
                              "ann@example.org",
                              true,
                              Salt,
                              19456,
                              2,
                              1,
                              1,
                              std::string(32, '1'),
                              std::string(64, '2'),
                              {{1, "ann"}, {4, "ann_alt"}}});
    world.accounts.push_back(
        {"bob", "bob@example.org", false, Salt, 64, 1, 1, 1, std::string(32, '3'), std::string(64, '4'), {}});
    LobbyCharacterRecord aria;
    aria.slot = 2;
    aria.name = "Aria";
    aria.classId = 3;
    aria.level = 12;
    aria.gear = "-1.21.-1.-1.-1.-1.-1.-1.-1";
    aria.companions = "0.301";
    world.characters.push_back({1, aria});
    aria.slot = 0;
    aria.name = "Bram";
    world.characters.push_back({4, aria});
    world.warehouses[4][0] = {2, {2001, 15, 0, 0}};
    // Cell 23 is the last one, as cell 24 is refused below. It holds a single piece from bag 0,
    // where a quantity of 2 is refused.
    world.warehouses[4][23] = {0, {21, 1, 3, 7}};
    return world;
}

TEST(StoredWorldTest, WhatIsWrittenReadsBackTheSame) {
    const StoredWorld world = Sample();
    const StoredWorld read = StoredWorld::Parse(world.Write());
    EXPECT_EQ(read.accounts, world.accounts);
    // Stops here on a difference in size, because the loop indexes both lists by the length of
    // one.
    ASSERT_EQ(read.characters.size(), world.characters.size());
    for (std::size_t i = 0; i < read.characters.size(); ++i) {
        EXPECT_EQ(read.characters[i].gameAccountId, world.characters[i].gameAccountId);
        EXPECT_EQ(read.characters[i].character, world.characters[i].character);
    }
    EXPECT_EQ(read.warehouses, world.warehouses);
    EXPECT_TRUE(StoredWorld::Parse(StoredWorld{}.Write()).accounts.empty());
    Json older = Json::parse(world.Write());
    // A missing warehouse list reads as none, while a missing account list is an error in the next
    // test.
    older.erase("warehouses");
    EXPECT_TRUE(StoredWorld::Parse(older.dump()).warehouses.empty()) << "a file of before the warehouses";
}

TEST(StoredWorldTest, AFileThatIsNotSuchAStoreIsRefused) {
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    // Each entry spoils one spot of an otherwise sound file, so a case that stops throwing points
    // at the rule that was lost.
    const Case cases[] = {
        {"another kind of file", [](Json& f) { f["format"] = "something-else"; }},
        {"a newer version", [](Json& f) { f["version"] = 2; }},
        {"no accounts", [](Json& f) { f.erase("accounts"); }},
        {"accounts not a list", [](Json& f) { f["accounts"] = Json::object(); }},
        {"an entry not an object", [](Json& f) { f["accounts"].push_back(7); }},
        {"no key hash", [](Json& f) { f["accounts"][0].erase("keyHash"); }},
        {"a short key hash", [](Json& f) { f["accounts"][0]["keyHash"] = std::string(62, '2'); }},
        {"upper-case hexadecimal", [](Json& f) { f["accounts"][0]["salt"] = std::string(32, 'A'); }},
        {"no passes", [](Json& f) { f["accounts"][0]["iterations"] = 0; }},
        {"a fractional cost", [](Json& f) { f["accounts"][0]["memoryKiB"] = 64.5; }},
        {"verified as text", [](Json& f) { f["accounts"][0]["verified"] = "yes"; }},
        {"a space in an address", [](Json& f) { f["accounts"][0]["email"] = "ann @example.org"; }},
        {"an address twice", [](Json& f) { f["accounts"][1]["email"] = "ann@example.org"; }},
        {"a game account twice",
         [](Json& f) {
             // Id 4 is ann's and goes to bob here, so ids must be unique across accounts and not
             // just within one. The list of string-led pairs becomes a JSON object.
             f["accounts"][1]["gameAccounts"].push_back({{"id", 4}, {"name", "x"}});
         }},
        {"a name the lobby refuses", [](Json& f) { f["characters"][0]["name"] = "Ann-Marie"; }},
        {"a fourth slot", [](Json& f) { f["characters"][0]["slot"] = 3; }},
        {"a character of nobody", [](Json& f) { f["characters"][0]["gameAccount"] = 9; }},
        {"two characters in a slot", [](Json& f) { f["characters"][1] = f["characters"][0]; }},
        {"gear with a space", [](Json& f) { f["characters"][0]["gear"] = "1 2"; }},
        {"a warehouse of nobody", [](Json& f) { f["warehouses"][0]["gameAccount"] = 9; }},
        {"a warehouse twice", [](Json& f) { f["warehouses"].push_back(f["warehouses"][0]); }},
        {"a cell past the capacity", [](Json& f) { f["warehouses"][0]["cells"][0]["cell"] = 24; }},
        {"a cell twice", [](Json& f) { f["warehouses"][0]["cells"][1]["cell"] = 0; }},
        {"an empty stack", [](Json& f) { f["warehouses"][0]["cells"][0]["quantity"] = 0; }},
        {"two pieces of equipment in a cell", [](Json& f) { f["warehouses"][0]["cells"][1]["quantity"] = 2; }},
        {"a fourth bag", [](Json& f) { f["warehouses"][0]["cells"][0]["bag"] = 3; }},
    };
    const Json sound = Json::parse(Sample().Write());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a copy, or the damage of earlier cases would pile up and make later ones throw
        // for the wrong reason. The round trip test shows that the unspoiled text parses.
        Json spoiled = sound;
        c.spoil(spoiled);
        // The type matters: an exception of the JSON library that escapes Parse fails the case.
        EXPECT_THROW(StoredWorld::Parse(spoiled.dump()), FormatError);
    }
    for (const char* text : {"", "[]", "{", "null", "{\"format\": 1}"}) {
        EXPECT_THROW(StoredWorld::Parse(text), FormatError) << text;
    }
}

// The stand-in program's file across a restart: a new backend and lobby on the same file sign the account in
// with the same key, refuse another and list the same characters; the file holds no key.
class StoredWorldFileTest : public ::testing::Test {
protected:
    HttpReply Post(AccountBackend& backend, const std::string& route, const Json& body) {
        return backend.Handle({"POST", "/api/v1" + route, {}, body.dump()});
    }
    // The email address goes in the username field, in lower case although the account is
    // registered with capitals, so the backend has to match it regardless of case.
    HttpReply SignIn(AccountBackend& backend, const std::string& key) {
        return Post(backend, "/sessions", {{"username", "ann@example.org"}, {"clientKey", key}});
    }

    ManualClock clock{10};
    TempDirectory folder;
    // Built from folder, so it must be declared after it. Nothing in the tests makes the build
    // directory; the code that writes the file has to.
    std::filesystem::path path = folder.path() / "build" / "world.json";
};

TEST_F(StoredWorldFileTest, ARestartOnTheSameFileFindsTheAccountItsCharactersAndItsWarehouse) {
    int changes = 0;
    AccountBackend::Settings settings;
    // Counts notifications and saves nothing, which is why the test calls Save itself. The counter
    // is declared before the backend so that it outlives the callback.
    settings.changed = [&changes] { ++changes; };
    AccountBackend before(clock, settings);
    GameLobby lobby;
    StoredWorldFile file(path, before, lobby);
    EXPECT_EQ(file.Open(false), "store: starting empty, kept in " + path.string());

    const Json credential = {{"clientKey", Key}, {"salt", Salt},     {"memoryKiB", 64},
                             {"iterations", 1},  {"parallelism", 1}, {"kdfVersion", 1}};
    Json registration = credential;
    registration["username"] = "ann";
    registration["email"] = "Ann@Example.org";
    EXPECT_EQ(Post(before, "/accounts", registration).status, 202);
    // The code is taken from the backend in place of a mailbox, and it exists only once the
    // registration above has gone through.
    EXPECT_EQ(Post(before, "/accounts/verify",
                   {{"email", "ann@example.org"}, {"code", *before.LastMailedCode("ann@example.org")}})
                  .status,
              200);
    EXPECT_EQ(changes, 2) << "made, then verified";
    EXPECT_EQ(SignIn(before, Key).status, 200);
    EXPECT_EQ(changes, 2) << "a sign-in changes nothing kept";
    // The character and the warehouse must hang on an id the backend gave out, since a file naming
    // an owner that no account has is refused on reading.
    const std::int32_t game = before.Accounts().at(0).games.at(0).id;
    LobbyCharacterRecord aria;
    aria.name = "Aria";
    aria.level = 3;
    lobby.AddCharacter(game, aria);
    lobby.Warehouses().Restore({{game, {{3, {2, {2001, 4, 0, 0}}}}}});
    ASSERT_TRUE(file.Save());

    const std::string text = *Files::ReadCapped(path, StoredWorld::MaxBytes);
    EXPECT_EQ(text.find(Key), std::string::npos) << "no client key in the clear";

    AccountBackend after(clock);
    GameLobby restarted;
    EXPECT_EQ(StoredWorldFile(path, after, restarted).Open(false),
              "store: 1 account(s), 1 character(s) and 1 warehouse(s) from " + path.string());
    EXPECT_EQ(restarted.Warehouses().Accounts(), lobby.Warehouses().Accounts());
    EXPECT_EQ(SignIn(after, Key).status, 200);
    // Shows that the 200 above depends on the key, so the stored hash and salt came back usable.
    EXPECT_EQ(SignIn(after, std::string(64, 'b')).status, 401);
    EXPECT_EQ(restarted.Characters(game).at(0), aria);
    EXPECT_EQ(after.Accounts(), before.Accounts());
}

TEST_F(StoredWorldFileTest, AFreshStartOrAnUnreadableFileStartsEmptyAndKeepsTheOldFileAside) {
    struct Case {
        const char* what;
        std::string text;
        bool fresh;
        const char* aside;
    };
    // The first text is a sound world, so it is the flag that makes it start empty; the second
    // lacks its closing brace and cannot be parsed.
    const Case cases[] = {
        {"a fresh start", Sample().Write(), true, ".previous"},
        {"a broken file", "{\"format\": \"quorvel-standin-world\"", false, ".unreadable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Files::ReplaceAtomically(path, c.text);
        AccountBackend backend(clock);
        GameLobby lobby;
        const std::string said = StoredWorldFile(path, backend, lobby).Open(c.fresh);
        EXPECT_NE(said.find("starting empty"), std::string::npos) << said;
        EXPECT_NE(said.find(path.string() + c.aside), std::string::npos) << said;
        EXPECT_TRUE(backend.Accounts().empty());
        std::filesystem::path aside = path;
        // Appends to the file name itself, giving world.json.previous beside the original; /=
        // would name a child of it.
        aside += c.aside;
        EXPECT_EQ(*Files::ReadCapped(aside, StoredWorld::MaxBytes), c.text);
        std::filesystem::remove(aside);
    }
}

}  // namespace
}  // namespace quorvel::testserver
