/*
 * Formats instants and numbers through ICU in the default locale, looked up again on each call,
 * and falls back to std::to_string when ICU yields no formatter.
 */
#include "platform/core/DeviceCulture.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <memory>

namespace quorvel {

std::string DeviceCulture::ShortDateTime(std::int64_t unixSeconds) {
    const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kShort, icu::DateFormat::kShort, icu::Locale::getDefault()));
    if (!format) return std::to_string(unixSeconds);
    icu::UnicodeString text;
    // UDate counts milliseconds as a double, so 90 seconds becomes 90000.0.
    format->format(static_cast<UDate>(unixSeconds) * 1000.0, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

std::string DeviceCulture::Decimal(double value, int minDecimals, int maxDecimals) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(icu::Locale::getDefault(), status));
    if (U_FAILURE(status) || !format) return std::to_string(value);
    format->setGroupingUsed(false);
    format->setMinimumFractionDigits(minDecimals);
    format->setMaximumFractionDigits(maxDecimals);
    // ICU rounds halves to the even digit unless told otherwise; with half-up and two decimals
    // 0.125 gives 0.13 rather than 0.12.
    format->setRoundingMode(icu::NumberFormat::kRoundHalfUp);
    icu::UnicodeString text;
    format->format(value, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace quorvel
