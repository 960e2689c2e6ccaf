/*
 * Checks both directions of the game login: an account and token become request text and then
 * scrambled bytes, and reply bytes become text that is read as a channel list or a refusal.
 * DecodeChannels has three outcomes: a session key with channels, a LoginRejection when the server
 * refuses, or an InvalidDataError for text that is neither. A rejection turns the server's
 * sentence into a short reason, a ban date where one can be read, and a message in English or
 * French.
 */
#include "net/GameProtocolLogin.h"

#include <gtest/gtest.h>

#include "net/GameProtocolLoginConstants.h"

namespace quorvel::GameProtocol {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;
using std::chrono::year_month_day;

// A token byte becomes its two hex digits, each after a 0: 'T' is 0x54 and gives 0504, C3 gives
// 0c03 and A9 gives 0a09. The 0000 before them is there for an empty token too.
TEST(GameProtocolLogin, RequestTextWritesEveryTokenByteAsFourCharacters) {
    // "é" is two UTF-8 bytes, C3 A9.
    EXPECT_EQ(LoginRequestText("alice", "T\xC3\xA9"), "QeL0575 0 alice 000005040c030a09 0");
    EXPECT_EQ(LoginRequestText("bob", ""), "QeL0575 0 bob 0000 0");
}

// The request text here is "QeL0575 0 ab 00000708 0", 23 characters, and the end byte 0x42 makes
// 24. Equal characters give equal bytes wherever they stand: '0' is 0x7d and a space 0x6d
// throughout.
TEST(GameProtocolLogin, RequestBytesAreScrambledAndEndWithTheEndByte) {
    const std::vector<std::uint8_t> expected = {0xdc, 0xa8, 0xd1, 0x7d, 0x78, 0x7a, 0x78, 0x6d, 0x7d, 0x6d, 0xac, 0xaf,
                                                0x6d, 0x7d, 0x7d, 0x7d, 0x7d, 0x7d, 0x7a, 0x7d, 0x85, 0x6d, 0x7d, 0x42};
    EXPECT_EQ(EncodeLoginRequest("ab", "x"), expected);
}

// Unscrambling takes the same amount from each byte: 0x60 becomes 'Q' (0x51) and 0x70 becomes 'a'
// (0x61), 0x0F less.
TEST(GameProtocolLogin, ReplyBytesUnscrambleToText) {
    const std::vector<std::uint8_t> bytes = {0x60, 0x89, 0x63, 0x74, 0x62, 0x63, 0x2f, 0x46, 0x2f, 0x40, 0x49, 0x41,
                                             0x49, 0x42, 0x49, 0x40, 0x3d, 0x43, 0x3d, 0x50, 0x7b, 0x7f, 0x77, 0x70};
    EXPECT_EQ(DecodeLoginReply(bytes), "QzTeST 7 1:2:3:1.4.Alpha");
    // A byte that is no UTF-8 after unscrambling reads as U+FFFD.
    const std::vector<std::uint8_t> broken = {static_cast<std::uint8_t>(0xC3 + LoginReplyOffset), 0x70};
    // The literal is in two parts because a hex escape takes in every hex digit after it: "\xBDa"
    // would be read as one escape, too large for a char.
    EXPECT_EQ(DecodeLoginReply(broken),
              "\xEF\xBF\xBD"
              "a");
}

// C2 B7 is the UTF-8 middle dot. The world's number, 1 here, does not show in the name.
TEST(GameProtocolLogin, ChannelNameJoinsWorldAndNumber) {
    EXPECT_EQ(Channel(1, 3, "Aster").Name(), "Aster \xC2\xB7 Channel 3");
}

// An entry is three fields ended by colons, then world, channel number and name parted by dots.
// Only the first two dots split, so "1.2.Old.Town:East" keeps the later dot and colon in its name,
// and "2.7." is a channel with an empty name. Extra spaces between tokens do not matter.
TEST(GameProtocolLogin, AcceptedReplyYieldsKeyAndChannels) {
    const auto list = DecodeChannels("  QzTeST   4711  a:b:c:1.1.Aster   x:y:z:1.2.Old.Town:East  -:-:-:2.7. ");
    EXPECT_EQ(list.sessionKey, 4711);
    const std::vector<Channel> expected = {Channel(1, 1, "Aster"), Channel(1, 2, "Old.Town:East"), Channel(2, 7, "")};
    EXPECT_EQ(list.channels, expected);
}

// One bad entry does not spoil the reply: the last entry is still read after eight bad ones. World
// and channel number must be plain digits, above zero and small enough to fit.
TEST(GameProtocolLogin, MalformedEntriesAreSkipped) {
    const auto list = DecodeChannels(
        "QzTeST 65535 1.1.NoColons a:b:1.1.ThreeFields a:b:c:1.NoSecondDot a:b:c:0.1.ZeroWorld a:b:c:1.0.ZeroId "
        "a:b:c:+1.1.Sign a:b:c:1.x.Letters a:b:c:1.99999999999.Huge a:b:c:3.4.Kept");
    EXPECT_EQ(list.sessionKey, 65535);
    EXPECT_EQ(list.channels, std::vector<Channel>{Channel(3, 4, "Kept")});
    // A key with no entries after it is still a valid reply, with an empty list.
    EXPECT_TRUE(DecodeChannels("QzTeST 1").channels.empty());
}

// The key must be decimal digits alone, from 1 to 65535, and the leading word must match in case.
// "failure reason" is no refusal, as its first word is neither "fail" nor "faili".
TEST(GameProtocolLogin, InvalidRepliesAreInvalidData) {
    for (const char* reply : {"", "   ", "QzTeST", "QzTeST 0 a:b:c:1.1.A", "QzTeST 65536", "QzTeST +5", "QzTeST 0x10",
                              "QzTeST -1", "QzTeST 5a", "qzteST 5", "OK 5", "failure reason"}) {
        SCOPED_TRACE(reply);
        try {
            DecodeChannels(reply);
            ADD_FAILURE() << "accepted";
        } catch (const LoginRejection&) {
            ADD_FAILURE() << "taken for a refusal";
        } catch (const InvalidDataError& error) {
            EXPECT_STREQ(error.what(), "LoginServer returned an invalid channel list.");
        }
    }
}

// Returns the rejection by value so that callers can look into it. An InvalidDataError is not
// caught here and leaves the calling test. The empty rejection at the end only lets the caller go
// on after the failure is recorded.
LoginRejection RefusalOf(const std::string& reply) {
    try {
        DecodeChannels(reply);
    } catch (const LoginRejection& rejection) {
        return rejection;
    }
    ADD_FAILURE() << "no refusal for " << reply;
    return LoginRejection("");
}

// Both "fail" and "faili" introduce a refusal, and runs of spaces in the sentence collapse before
// it is matched. The match minds case, so "wrong credentials" falls back to "refused", as unknown
// or absent text does.
TEST(GameProtocolLogin, RefusalsGiveTheirReason) {
    struct Case {
        const char* reply;
        const char* reason;
    };
    const Case cases[] = {
        {"fail", "refused"},
        {"faili Wrong credentials", "invalid-ticket"},
        {"fail   Wrong   credentials ", "invalid-ticket"},
        {"fail Your account is not active", "inactive"},
        {"fail Your account is permanently banned", "banned"},
        {"fail You are already connected", "connected"},
        {"fail The server is undergoing a maintenance", "maintenance"},
        {"faili You got disconnected from the server.", "unavailable"},
        {"fail wrong credentials", "refused"},
        {"fail Something else", "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const auto rejection = RefusalOf(c.reply);
        EXPECT_EQ(rejection.reason, c.reason);
        EXPECT_FALSE(rejection.blockedUntil);
        EXPECT_STREQ(rejection.what(), "LoginServer refused the game login.");
    }
}

// The date needs a day of one or two digits, a full English month name and a four-digit year, with
// nothing after it, and must exist in the calendar. A date that fails this leaves blockedUntil
// empty, but the reason stays "temporary-ban", so the ban is still reported.
TEST(GameProtocolLogin, TemporaryBanReadsItsDateExactly) {
    struct Case {
        const char* date;
        std::optional<year_month_day> expected;
    };
    const Case cases[] = {
        {"5 of March 2026", year(2026) / month(3) / day(5)},
        {"05 of March 2026", year(2026) / month(3) / day(5)},
        {"31 of December 2030", year(2030) / month(12) / day(31)},
        {"5 of Marhc 2026", std::nullopt},
        {"5 of Mar 2026", std::nullopt},
        {"5 of 3 2026", std::nullopt},
        {"30 of February 2026", std::nullopt},
        {"5 of March 26", std::nullopt},
        {"5 March 2026", std::nullopt},
        {"5 of March 2026 ", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        // Through the decoder, spaces collapse, so the prefix is built directly for the trailing-space case.
        const LoginRejection rejection(std::string("Your account is banned until the ") + c.date);
        EXPECT_EQ(rejection.reason, "temporary-ban");
        EXPECT_EQ(rejection.blockedUntil, c.expected);
    }
    // The same sentence taken through DecodeChannels, to show that the date survives the splitting
    // of the reply.
    EXPECT_EQ(RefusalOf("fail Your account is banned until the 5 of March 2026").blockedUntil,
              year(2026) / month(3) / day(5));
}

// Display takes true for French. The weekday is worked out from the date, as the server's sentence
// has none: March 5, 2026 gives Thursday and "jeudi". With the misspelt month there is no date to
// show, so the text says only that the ban is temporary.
TEST(GameProtocolLogin, DisplayTextsInBothLanguages) {
    struct Case {
        const char* refusal;
        const char* english;
        const char* french;
    };
    const Case cases[] = {
        {"Your account is permanently banned", "This game account is permanently banned.",
         "Ce compte de jeu est banni définitivement."},
        {"Your account is not active", "This game account is inactive.", "Ce compte de jeu est inactif."},
        {"You are already connected", "This game account is already connected. Close the other session and retry.",
         "Ce compte de jeu est déjà connecté. Fermez l'autre session et réessayez."},
        {"The server is undergoing a maintenance", "LoginServer reports maintenance. Retry in a moment.",
         "Le serveur de connexion signale une maintenance. Réessayez dans un instant."},
        {"You got disconnected from the server.", "LoginServer could not find an available channel. Retry in a moment.",
         "Le serveur de connexion n'a trouvé aucun canal disponible. Réessayez dans un instant."},
        {"Your account is banned until the 5 of Marhc 2026", "This game account is temporarily banned.",
         "Ce compte de jeu est banni temporairement."},
        {"Your account is banned until the 5 of March 2026",
         "This game account is banned until Thursday, March 5, 2026.",
         "Ce compte de jeu est banni jusqu'au jeudi 5 mars 2026."},
        {"Wrong credentials", "LoginServer rejected the game ticket. Retry to request a new ticket.",
         "Le serveur de connexion a refusé le ticket de jeu. Réessayez pour obtenir un nouveau ticket."},
        {"", "LoginServer refused the game login. Retry to request a new ticket.",
         "Le serveur de connexion a refusé l'accès au jeu. Réessayez pour obtenir un nouveau ticket."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        const LoginRejection rejection(c.refusal);
        EXPECT_EQ(rejection.Display(false), c.english);
        EXPECT_EQ(rejection.Display(true), c.french);
    }
}

}  // namespace
}  // namespace quorvel::GameProtocol
