/*
 * Keeps a directory of resource files for tests and attaches fresh assets over it after each write
 * or removal.
 */
#include "content/CatalogFixture.h"

#include "content/MobileContentAssets.h"

namespace quorvel {

CatalogFixture::CatalogFixture() {
    std::filesystem::create_directories(Resources() / "Quorvel");
    Attach();
}

CatalogFixture::~CatalogFixture() {
    // The attached raw pointer must not outlive assets.
    MobileContentAssets::Attach({});
}

void CatalogFixture::Write(const std::string& file, const char* text) {
    if (text) return Write(file, std::string_view(text));
    // Null text stands for an absent file; removing a missing one is no error.
    std::filesystem::remove(Resources() / file);
    Attach();
}

void CatalogFixture::Write(const std::string& file, std::string_view bytes) {
    const auto path = Resources() / file;
    std::filesystem::create_directories(path.parent_path());
    TempDirectory::Write(path, bytes);
    Attach();
}

void CatalogFixture::Attach() {
    // Clears the environment first, as it holds a raw pointer to the assets replaced next.
    MobileContentAssets::Attach({});
    assets = std::make_unique<Assets>();
    assets->Mount(Resources(), Assets::MountPosition::Back);
    MobileContentAssets::Environment environment;
    environment.resources = assets.get();
    MobileContentAssets::Attach(std::move(environment));
}

}  // namespace quorvel
