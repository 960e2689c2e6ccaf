#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

namespace quorvel {

class Preferences;

// A preference store of the test's own (in `file`, never saved unless the code under test saves it), installed
// as the application's, with the language it names. Going, it uninstalls the store and forgets the language and
// the localized tables built meanwhile.
class TestLanguage {
public:
    explicit TestLanguage(const std::filesystem::path& file, std::string_view code = "en");
    ~TestLanguage();
    TestLanguage(const TestLanguage&) = delete;
    TestLanguage& operator=(const TestLanguage&) = delete;

    // "en" or "fr", as if the player had chosen it.
    void Select(std::string_view code);

private:
    std::shared_ptr<Preferences> preferences_;
};

}  // namespace quorvel
