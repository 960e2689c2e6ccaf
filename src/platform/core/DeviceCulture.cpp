#include "platform/core/DeviceCulture.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>

#include <memory>

namespace quorvel {

std::string DeviceCulture::ShortDateTime(std::int64_t unixSeconds) {
    const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateTimeInstance(
        icu::DateFormat::kShort, icu::DateFormat::kShort, icu::Locale::getDefault()));
    if (!format) return std::to_string(unixSeconds);
    icu::UnicodeString text;
    format->format(static_cast<UDate>(unixSeconds) * 1000.0, text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

}  // namespace quorvel
