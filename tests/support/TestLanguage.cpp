/*
 * Installs a preference store for a test's lifetime and switches the application's language
 * through it.
 */
#include "support/TestLanguage.h"

#include "app/AppServices.h"
#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "platform/core/Preferences.h"

namespace quorvel {

TestLanguage::TestLanguage(const std::filesystem::path& file, std::string_view code)
    : preferences_(std::make_shared<Preferences>(file)) {
    InstallAppPreferences(preferences_);
    Select(code);
}

TestLanguage::~TestLanguage() {
    MobileLocalizedContent::Forget();
    InstallAppPreferences(nullptr);
    MobileLanguage::Forget();
}

void TestLanguage::Select(std::string_view code) {
    preferences_->SetString(MobileLanguage::Preference, code);
    // Forgetting comes after the store is changed, so that the next lookup finds the new code.
    MobileLanguage::Forget();
}

}  // namespace quorvel
