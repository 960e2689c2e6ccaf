#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "group/Party.h"
#include "platform/core/TempDirectory.h"
#include "platform/render/Snapshot.h"
#include "platform/ui/Texture.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

TEST(PartyIcon, TheCatalogNamesTheIconOfALetterAndNumber) {
    TempDirectory resources;
    HeadlessApp headless([&](HeadlessRunner& runner) {
        const auto party = resources.path() / "Quorvel" / "Party";
        std::filesystem::create_directories(party / "Icons");
        TempDirectory::Write(party / "catalog.txt",
                             "A\t12\tsword\r\n"
                             "B\t4\n"          // no icon id
                             "C\tx\tshield\n"  // no number
                             "\n"
                             "B\t7\tghost\n");  // listed, but there is no such texture
        // Icons of different widths tell them apart.
        for (const auto& [name, width] : {std::pair{"sword", 2}, std::pair{"shield", 3}}) {
            const auto png = Snapshot(width, 1, std::vector<std::uint8_t>(width * 4, 255)).EncodePng();
            TempDirectory::Write(party / "Icons" / (std::string(name) + ".png"), std::string(png.begin(), png.end()));
        }
        runner.GetEngine().GetAssets().Mount(resources.path(), Assets::MountPosition::Front);
    });
    const auto sword = Party::PartyIcon('A', 12);
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->Width(), 2);
    const std::pair<char, std::int32_t> unlisted[] = {{'A', 1}, {'a', 12}, {'B', 4}, {'C', 0}, {'B', 7}, {'Z', 12}};
    for (const auto& [letter, number] : unlisted) EXPECT_EQ(Party::PartyIcon(letter, number), nullptr) << letter;
}

}  // namespace
}  // namespace quorvel
