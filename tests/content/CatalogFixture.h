#pragma once

// Built-in resources made by a test, attached as the content environment the catalogs read, with a preference
// store of the test's own for the language.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/Assets.h"
#include "platform/core/TempDirectory.h"
#include "support/TestLanguage.h"

namespace quorvel {

class CatalogFixture : public ::testing::Test {
protected:
    CatalogFixture();
    ~CatalogFixture() override;

    // Writes a resource file (a path below the resources folder, with its extension), or removes it when `text`
    // is null, and attaches the resources afresh, so that every catalog reads them again.
    void Write(const std::string& file, const char* text);
    void Write(const std::string& file, std::string_view bytes);
    void Attach();
    void Language(std::string_view code) { language.Select(code); }
    std::filesystem::path Resources() const { return temp.path() / "resources"; }
    // The keys of a map in order.
    template <class Map>
    static std::vector<typename Map::key_type> Keys(const Map& map) {
        std::vector<typename Map::key_type> keys;
        for (const auto& entry : map) keys.push_back(entry.first);
        return keys;
    }

    TempDirectory temp;
    TestLanguage language{temp.path() / "preferences.json"};
    std::unique_ptr<Assets> assets;
};

}  // namespace quorvel
