/*
 * Checks both halves of the launcher API's JSON: request records turned into text by ToJson, and
 * reply text turned into records by LauncherApiJson::Read. Written text is parsed again and
 * compared as a value, so key order and spacing are free while a missing or extra field fails.
 * Reading matches fields by name, keeps defaults for absent ones and throws InvalidDataError for a
 * reply that does not fit the record.
 */
#include "net/LauncherApiJson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/Errors.h"

namespace quorvel {
namespace {

using nlohmann::json;

TEST(LauncherApiJson, RequestRecordsUseTheFieldNames) {
    LauncherApi::Identifier identifier;
    identifier.username = "ann@example.org";
    LauncherApi::SignInRequest signIn;
    signIn.username = "ann@example.org";
    signIn.clientKey = "ab";
    LauncherApi::EmailAddress address;
    address.email = "ann@example.org";
    LauncherApi::EmailCode code;
    code.email = "ann@example.org";
    code.code = "123456";
    LauncherApi::RefreshRequest refresh;
    // The quote must be escaped and the two-byte UTF-8 character must survive, or parsing the text
    // back gives another value.
    refresh.refreshToken = "r\"t\xC3\xA9";
    LauncherApi::GameTicketRequest ticket;
    ticket.gameAccountId = -7;
    LauncherApi::RegistrationRequest registration;
    registration.clientKey = "k";
    registration.salt = "s";
    registration.memoryKiB = 19456;
    registration.iterations = 2;
    registration.parallelism = 1;
    registration.kdfVersion = 1;
    registration.username = "ann";
    registration.email = "ann@example.org";
    // The credential fields stay unset here: they are still written, as empty strings and zeros,
    // not left out.
    LauncherApi::ResetRequest reset;
    reset.email = "ann@example.org";
    reset.code = "654321";

    struct Case {
        // A reference to the base class, so the records above must outlive the cases.
        const LauncherApi::RequestBody& body;
        json expected;
    };
    // nlohmann/json takes a braced list whose entries are all pairs starting with a string as an
    // object, so the doubled braces are needed even for one field.
    const Case cases[] = {
        {identifier, {{"username", "ann@example.org"}}},
        {signIn, {{"username", "ann@example.org"}, {"clientKey", "ab"}}},
        {address, {{"email", "ann@example.org"}}},
        {code, {{"email", "ann@example.org"}, {"code", "123456"}}},
        {refresh, {{"refreshToken", "r\"t\xC3\xA9"}}},
        {ticket, {{"gameAccountId", -7}}},
        {registration,
         {{"clientKey", "k"},
          {"salt", "s"},
          {"memoryKiB", 19456},
          {"iterations", 2},
          {"parallelism", 1},
          {"kdfVersion", 1},
          {"username", "ann"},
          {"email", "ann@example.org"}}},
        {reset,
         {{"clientKey", ""},
          {"salt", ""},
          {"memoryKiB", 0},
          {"iterations", 0},
          {"parallelism", 0},
          {"kdfVersion", 0},
          {"email", "ann@example.org"},
          {"code", "654321"}}},
    };
    for (const auto& c : cases) {
        const std::string text = c.body.ToJson();
        SCOPED_TRACE(text);
        EXPECT_EQ(json::parse(text), c.expected);
    }
}

TEST(LauncherApiJson, ReadsReplyRecordsByName) {
    // Order within an object carries no meaning: refreshToken comes first here, and the second
    // account below has its id last.
    const auto session =
        LauncherApiJson::Read<LauncherApi::Session>(R"({"refreshToken":"r1","accessToken":"a1","expiresIn":900})");
    EXPECT_EQ(session.accessToken, "a1");
    EXPECT_EQ(session.refreshToken, "r1");

    const auto accounts = LauncherApiJson::Read<LauncherApi::GameAccounts>(
        R"({"accounts":[{"id":3,"username":"ann1"},{"username":"ann2","id":2147483647}]})");
    ASSERT_EQ(accounts.accounts.size(), 2u);
    EXPECT_EQ(accounts.accounts[0].id, 3);
    EXPECT_EQ(accounts.accounts[0].username, "ann1");
    EXPECT_EQ(accounts.accounts[1].id, 2147483647);

    const auto ticket = LauncherApiJson::Read<LauncherApi::GameTicket>(
        R"({"username":"ann1","token":"t0k","expiresAt":"2026-03-05T10:00:00+00:00"})");
    EXPECT_EQ(ticket.username, "ann1");
    EXPECT_EQ(ticket.token, "t0k");
    EXPECT_EQ(ticket.expiresAt, "2026-03-05T10:00:00+00:00");

    const auto p = LauncherApiJson::Read<LauncherApi::Parameters>(
        R"({"schemaVersion":1,"algorithm":"argon2id","version":19,"salt":"00ff","memoryKiB":19456,)"
        R"("iterations":2,"parallelism":1,"keyLength":32,"kdfVersion":1})");
    EXPECT_EQ(p.schemaVersion, 1);
    EXPECT_EQ(p.algorithm, "argon2id");
    EXPECT_EQ(p.version, 19);
    EXPECT_EQ(p.salt, "00ff");
    EXPECT_EQ(p.memoryKiB, 19456);
    EXPECT_EQ(p.iterations, 2);
    EXPECT_EQ(p.parallelism, 1);
    EXPECT_EQ(p.keyLength, 32);
    EXPECT_EQ(p.kdfVersion, 1);
}

// Null is treated like an absent field for strings and lists; numbers differ, since a null
// keyLength is refused in the next test.
TEST(LauncherApiJson, AbsentAndNullFieldsKeepDefaults) {
    const auto session = LauncherApiJson::Read<LauncherApi::Session>(R"({"accessToken":null})");
    EXPECT_EQ(session.accessToken, "");
    EXPECT_EQ(session.refreshToken, "");
    EXPECT_TRUE(LauncherApiJson::Read<LauncherApi::GameAccounts>("{}").accounts.empty());
    EXPECT_TRUE(LauncherApiJson::Read<LauncherApi::GameAccounts>(R"({"accounts":null})").accounts.empty());
    EXPECT_EQ(LauncherApiJson::Read<LauncherApi::Parameters>("{}").schemaVersion, 0);
}

TEST(LauncherApiJson, UnreadableRepliesAreInvalidData) {
    // The nested cases sit under a key that Session does not read, so skipped values count towards
    // the depth cap as well: one object and 64 arrays make 65 levels. The byte 0xFF cannot occur
    // in UTF-8, so that string is refused too.
    const std::string sessions[] = {"", "null", "[]", "\"text\"", "{", R"({"accessToken":5})",
                                    R"({"accessToken":["a"]})", "{\"accessToken\":\"\xFF\"}",
                                    // Nested past the cap of 64 levels, the reply's own included.
                                    R"({"a":)" + std::string(64, '[') + std::string(64, ']') + "}",
                                    R"({"a":)" + std::string(20000, '[') + std::string(20000, ']') + "}"};
    for (const auto& text : sessions) {
        SCOPED_TRACE(text);
        EXPECT_THROW(LauncherApiJson::Read<LauncherApi::Session>(text), InvalidDataError);
    }
    // Values are not converted to fit: a quoted 3, the fraction 1.5 and 2147483648, one above the
    // 32-bit maximum, are refused. A null inside the list is refused as well, though a null list
    // is taken as empty.
    const char* accounts[] = {R"({"accounts":{}})", R"({"accounts":[null]})", R"({"accounts":[{"id":"3"}]})",
                              R"({"accounts":[{"id":2147483648}]})", R"({"accounts":[{"id":1.5}]})"};
    for (const char* text : accounts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(LauncherApiJson::Read<LauncherApi::GameAccounts>(text), InvalidDataError);
    }
    // -2147483649 is one below the 32-bit minimum, and true does not pass for 1.
    const char* parameters[] = {R"({"memoryKiB":-2147483649})", R"({"iterations":true})", R"({"keyLength":null})"};
    for (const char* text : parameters) {
        SCOPED_TRACE(text);
        EXPECT_THROW(LauncherApiJson::Read<LauncherApi::Parameters>(text), InvalidDataError);
    }
    // The minimum itself is accepted. It is spelled as a subtraction because 2147483648 does not
    // fit a 32-bit int, so a minus sign before it would give a wider type.
    EXPECT_EQ(LauncherApiJson::Read<LauncherApi::Parameters>(R"({"memoryKiB":-2147483648})").memoryKiB,
              -2147483647 - 1);
}

}  // namespace
}  // namespace quorvel
