#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/ContentTesting.h"
#include "world/MobileWorld.h"

namespace quorvel::contenttest {
namespace {

// A map counts as present when its model and its walk grid both come from the content packs, or both from the
// built-in resources; half in each does not count.
using HasMapContentTest = ContentTest;

TEST_F(HasMapContentTest, TheModelAndTheGridComeFromOneSource) {
    const std::map<std::string, std::string> builtInFiles = {
        {"Quorvel/Maps/41.grid.bytes", "grid 41"},
        {"Quorvel/Maps/42.glb", "model 42"},
        {"Quorvel/Maps/42.grid.bytes", "grid 42"},
        {"Quorvel/Maps/43.glb", "model 43"},
    };
    for (const auto& [path, bytes] : builtInFiles) {
        fs::create_directories((builtIn / path).parent_path());
        TempDirectory::Write(builtIn / path, bytes);
    }
    WriteBootstrap();
    Publish(1, {{"shared.bundle",
                 "",
                 {{"Quorvel/Maps/40.glb", "model 40"},
                  {"Quorvel/Maps/40.grid.bytes", "grid 40"},
                  {"Quorvel/Maps/41.glb", "model 41"}}},
                {"en.bundle", "en", {{"Quorvel/Texts/Greeting.txt", "hello"}}, {"shared.bundle"}}});
    ASSERT_EQ(Install("en"), nullptr);

    const struct {
        std::int32_t map;
        bool present;
        const char* what;
    } cases[] = {
        {40, true, "both in the packs"},
        {41, false, "the model in a pack, the grid built in"},
        {42, true, "both built in"},
        {43, false, "a built-in model without grid"},
        {44, false, "neither"},
        {0, false, "no map"},
        {-42, false, "a negative id"},
    };
    for (const auto& c : cases) EXPECT_EQ(MobileWorld::HasMapContent(c.map), c.present) << c.what;
}

}  // namespace
}  // namespace quorvel::contenttest
