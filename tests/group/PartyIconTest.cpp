#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "group/Party.h"
#include "platform/core/TempDirectory.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Texture.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// Party art in `resources` with this catalog and two icons of different widths (2 and 3) that tell them apart,
// mounted in front of the built-in resources of the app being made.
std::function<void(HeadlessRunner&)> PartyArt(const TempDirectory& resources, const std::string& catalog) {
    const auto party = resources.path() / "Quorvel" / "Party";
    std::filesystem::create_directories(party / "Icons");
    TempDirectory::Write(party / "catalog.txt", catalog);
    for (const auto& [name, width] : {std::pair{"sword", 2}, std::pair{"shield", 3}}) {
        const auto png = Snapshot(width, 1, std::vector<std::uint8_t>(width * 4, 255)).EncodePng();
        TempDirectory::Write(party / "Icons" / (std::string(name) + ".png"), std::string(png.begin(), png.end()));
    }
    return [path = resources.path()](HeadlessRunner& runner) {
        runner.GetEngine().GetAssets().Mount(path, Assets::MountPosition::Front);
    };
}

TEST(PartyIcon, TheCatalogNamesTheIconOfALetterAndNumber) {
    TempDirectory resources;
    HeadlessApp headless(PartyArt(resources,
                                  "A\t12\tsword\r\n"
                                  "B\t4\n"          // no icon id
                                  "C\tx\tshield\n"  // no number
                                  "\n"
                                  "B\t7\tghost\n"));  // listed, but there is no such texture
    const auto sword = Party::PartyIcon('A', 12);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->Width(), 2);
    const std::pair<char, std::int32_t> unlisted[] = {{'A', 1}, {'a', 12}, {'B', 4}, {'C', 0}, {'B', 7}, {'Z', 12}};
    for (const auto& [letter, number] : unlisted) EXPECT_EQ(Party::PartyIcon(letter, number), nullptr) << letter;
}

TEST(PartyIcon, AnAppStartedLaterReadsItsOwnCatalog) {
    for (const auto& [catalog, width] : {std::pair{"A\t12\tsword\n", 2}, std::pair{"A\t12\tshield\n", 3}}) {
        TempDirectory resources;
        HeadlessApp headless(PartyArt(resources, catalog));
        const auto icon = Party::PartyIcon('A', 12);
        ASSERT_NE(icon, nullptr) << catalog;
        EXPECT_EQ(icon->Width(), width) << catalog;
    }
}

}  // namespace
}  // namespace quorvel
