/*
 * Turns the login server's English refusal sentence into a reason code, and that code into a
 * message for the player. The constructor does the matching once and stores the reason, plus the
 * end date for a temporary ban. Display works from those two fields alone, so a new reason needs
 * both a match in the constructor and a branch in Display; without the branch the player gets the
 * general refusal text.
 */
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/uchar.h>

#include <memory>

#include "net/GameProtocolLogin.h"
#include "platform/core/Text.h"

namespace quorvel::GameProtocol {
namespace {

// The trailing space is part of the prefix, so what follows it starts directly with the day.
constexpr std::string_view TemporaryBanPrefix = "Your account is banned until the ";

struct RefusalReason {
    std::string_view text;
    std::string_view reason;
};

// Compared as whole strings, with case and punctuation counting: the last entry matches only with
// its full stop.
constexpr RefusalReason ExactRefusals[] = {
    {"Wrong credentials", "invalid-ticket"},
    {"Your account is not active", "inactive"},
    {"Your account is permanently banned", "banned"},
    {"You are already connected", "connected"},
    {"The server is undergoing a maintenance", "maintenance"},
    {"You got disconnected from the server.", "unavailable"},
};

// The date is all of `text` in the form "5 of March 2026": a day of one or two digits, "of", the full English
// month name in any letter case, a four-digit year, single spaces between, nothing else; the day must exist.
std::optional<std::chrono::year_month_day> ParseBanDate(std::string_view text) {
    // In "5 of March 2026" the first space is at 1 and the last at 10, which leaves "5" as the day
    // and "2026" as the year.
    const auto first = text.find(' ');
    const auto last = text.rfind(' ');
    if (first == std::string_view::npos || first == last) return std::nullopt;
    const auto dayText = text.substr(0, first);
    const auto yearText = text.substr(last + 1);
    const auto dayNumber = dayText.size() <= 2 ? Text::TryParseDigits(dayText) : std::nullopt;
    const auto yearNumber = yearText.size() == 4 ? Text::TryParseDigits(yearText) : std::nullopt;
    if (!dayNumber || !yearNumber) return std::nullopt;
    // The space that ends the month must also be the last one, which refuses extra words. It also
    // puts last at first + 4 or later, so the length below cannot wrap around: here it is 10 - 1 -
    // 4 = 5, "March".
    if (text.substr(first, 4) != " of " || text.find(' ', first + 4) != last) return std::nullopt;
    const auto monthText = text.substr(first + 4, last - first - 4);

    UErrorCode status = U_ZERO_ERROR;
    // A fixed English locale, because the server's sentence is English whatever the device's
    // language is.
    const icu::DateFormatSymbols symbols(icu::Locale("en_US_POSIX"), status);
    if (U_FAILURE(status)) return std::nullopt;
    int32_t count = 0;
    const icu::UnicodeString* names =
        symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    const auto monthName =
        icu::UnicodeString::fromUTF8(icu::StringPiece(monthText.data(), static_cast<int32_t>(monthText.size())));
    unsigned month = 0;
    for (int32_t i = 0; i < count && i < 12; ++i) {
        if (names[i].caseCompare(monthName, U_FOLD_CASE_DEFAULT) == 0) month = static_cast<unsigned>(i + 1);
    }
    if (month == 0) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(static_cast<int>(*yearNumber)), std::chrono::month(month),
                                           std::chrono::day(static_cast<unsigned>(*dayNumber))};
    // Refuses days the month does not have, such as 31 of June or 29 of February 2026.
    if (!date.ok()) return std::nullopt;
    return date;
}

// The date in the language's long date form ("Thursday, March 5, 2026", "jeudi 5 mars 2026").
std::string LongDate(const std::chrono::year_month_day& date, const char* language) {
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone it is given, while getGMT returns ICU's shared one,
    // hence the clone.
    icu::GregorianCalendar calendar(icu::TimeZone::getGMT()->clone(), status);
    // Drops the current date and time the calendar starts with, so the result is midnight of the
    // given day.
    calendar.clear();
    // ICU counts months from 0, so March is passed as 2.
    calendar.set(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())) - 1,
                 static_cast<int>(static_cast<unsigned>(date.day())));
    const UDate when = calendar.getTime(status);
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kFull, icu::Locale(language)));
    if (U_FAILURE(status) || !format) return {};
    // Must be the zone the calendar used. In a default zone west of Greenwich, midnight GMT would
    // be formatted as the day before.
    format->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString formatted;
    format->format(when, formatted);
    std::string text;
    formatted.toUTF8String(text);
    return text;
}

}  // namespace

LoginRejection::LoginRejection(std::string_view packetText)
    : IoError(std::string(LoginRefusedMessage)), reason("refused") {
    // Exact sentences come first, then the ban prefix; a text that matches neither keeps the
    // reason "refused".
    for (const auto& refusal : ExactRefusals) {
        if (packetText == refusal.text) {
            reason = refusal.reason;
            return;
        }
    }
    if (packetText.starts_with(TemporaryBanPrefix)) {
        reason = "temporary-ban";
        // A date that cannot be read leaves blockedUntil empty, but the reason stays
        // "temporary-ban".
        blockedUntil = ParseBanDate(packetText.substr(TemporaryBanPrefix.size()));
    }
}

std::string LoginRejection::Display(bool french) const {
    const auto pick = [french](std::string_view english, std::string_view inFrench) {
        return std::string(french ? inFrench : english);
    };
    if (reason == "banned") {
        return pick("This game account is permanently banned.", "Ce compte de jeu est banni définitivement.");
    }
    if (reason == "inactive") return pick("This game account is inactive.", "Ce compte de jeu est inactif.");
    if (reason == "connected") {
        return pick("This game account is already connected. Close the other session and retry.",
                    "Ce compte de jeu est déjà connecté. Fermez l'autre session et réessayez.");
    }
    if (reason == "maintenance") {
        return pick("LoginServer reports maintenance. Retry in a moment.",
                    "Le serveur de connexion signale une maintenance. Réessayez dans un instant.");
    }
    if (reason == "unavailable") {
        return pick("LoginServer could not find an available channel. Retry in a moment.",
                    "Le serveur de connexion n'a trouvé aucun canal disponible. Réessayez dans un instant.");
    }
    if (reason == "temporary-ban") {
        // The ban had no readable end date, so the message leaves it out.
        if (!blockedUntil) {
            return pick("This game account is temporarily banned.", "Ce compte de jeu est banni temporairement.");
        }
        return french ? "Ce compte de jeu est banni jusqu'au " + LongDate(*blockedUntil, "fr") + "."
                      : "This game account is banned until " + LongDate(*blockedUntil, "en") + ".";
    }
    if (reason == "invalid-ticket") {
        return pick("LoginServer rejected the game ticket. Retry to request a new ticket.",
                    "Le serveur de connexion a refusé le ticket de jeu. Réessayez pour obtenir un nouveau ticket.");
    }
    // Reached for "refused" and for any reason without a branch above.
    return pick("LoginServer refused the game login. Retry to request a new ticket.",
                "Le serveur de connexion a refusé l'accès au jeu. Réessayez pour obtenir un nouveau ticket.");
}

}  // namespace quorvel::GameProtocol
