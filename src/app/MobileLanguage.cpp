/*
 * Decides whether the game speaks English or French and formats whole numbers to match. Code
 * determines the language once and keeps it in code_, which the other methods read through it.
 * Select replaces that value and writes it to the preferences, while Forget clears it so that the
 * next Code call decides again.
 */
#include "app/MobileLanguage.h"

#include <unicode/locid.h>
#include <unicode/numfmt.h>

#include <cstring>
#include <memory>

#include "app/AppServices.h"
#include "platform/core/Preferences.h"

namespace quorvel {

std::optional<std::string> MobileLanguage::code_;

// The reference points into code_: Select changes the text behind it and Forget ends its life, so
// a caller that keeps the code needs a copy.
const std::string& MobileLanguage::Code() {
    if (!code_) {
        std::string stored = AppPreferences().GetString(Preference, "");
        if (stored == "en" || stored == "fr") {
            code_ = std::move(stored);
        } else {
            // The system language decides by default; the default is not stored.
            code_ = std::strcmp(icu::Locale::getDefault().getLanguage(), "fr") == 0 ? "fr" : "en";
        }
    }
    return *code_;
}

std::string MobileLanguage::Number(std::int64_t value) {
    // Built once per language: windows write many numbers per redraw.
    static std::string language;
    static std::unique_ptr<icu::NumberFormat> format;
    // Comparing with Code on each call also covers a change made through Select or Forget, neither
    // of which touches this formatter.
    if (!format || language != Code()) {
        UErrorCode status = U_ZERO_ERROR;
        format.reset(icu::NumberFormat::createInstance(icu::Locale(Code().c_str()), status));
        if (U_FAILURE(status)) format.reset();
        language = Code();
    }
    // Without a formatter the digits come out ungrouped, 3800 as "3800", and the next call tries
    // to create one again.
    if (!format) return std::to_string(value);
    icu::UnicodeString text;
    format->format(static_cast<int64_t>(value), text);
    std::string utf8;
    text.toUTF8String(utf8);
    return utf8;
}

bool MobileLanguage::Select(std::string_view language) {
    // Code runs first if nothing is determined yet, so picking the system default already in force
    // stores nothing.
    if ((language != "en" && language != "fr") || language == Code()) return false;
    code_ = std::string(language);
    Preferences& preferences = AppPreferences();
    preferences.SetString(Preference, language);
    preferences.Save();
    return true;
}

void MobileLanguage::Forget() {
    code_.reset();
}

}  // namespace quorvel
