#include "app/MobileLanguage.h"

#include <unicode/locid.h>

#include <cstring>

#include "app/AppServices.h"
#include "platform/core/Preferences.h"

namespace quorvel {

std::optional<std::string> MobileLanguage::code_;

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

bool MobileLanguage::Select(std::string_view language) {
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
