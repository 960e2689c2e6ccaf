#include "content/CatalogFixture.h"

#include "app/AppServices.h"
#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "content/MobileContentAssets.h"

namespace quorvel {

CatalogFixture::CatalogFixture() : preferences(std::make_shared<Preferences>(temp.path() / "preferences.json")) {
    std::filesystem::create_directories(Resources() / "Quorvel");
    InstallAppPreferences(preferences);
    Language("en");
    Attach();
}

CatalogFixture::~CatalogFixture() {
    MobileContentAssets::Attach({});
    MobileLocalizedContent::Forget();
    InstallAppPreferences(nullptr);
    MobileLanguage::Forget();
}

void CatalogFixture::Write(const std::string& file, std::string_view text) {
    const auto path = Resources() / file;
    std::filesystem::create_directories(path.parent_path());
    TempDirectory::Write(path, text);
    Attach();
}

void CatalogFixture::Remove(const std::string& file) {
    std::filesystem::remove(Resources() / file);
    Attach();
}

void CatalogFixture::Attach() {
    MobileContentAssets::Attach({});
    assets = std::make_unique<Assets>();
    assets->Mount(Resources(), Assets::MountPosition::Back);
    MobileContentAssets::Environment environment;
    environment.resources = assets.get();
    MobileContentAssets::Attach(std::move(environment));
}

void CatalogFixture::Language(std::string_view code) {
    preferences->SetString(MobileLanguage::Preference, code);
    MobileLanguage::Forget();
}

}  // namespace quorvel
