/*
 * Checks the lookup that turns a family and a number into an icon id and a picture, by running an
 * app over art written to a temporary directory. PartyArt writes a catalog and two small pictures
 * and returns a setup function, which HeadlessApp takes at construction so that this art is found
 * before the built-in one. The lookups are static calls without an app argument, so the tests also
 * check that a later app does not answer from an earlier catalog. The last test mounts nothing and
 * reads the built-in catalog.
 */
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

// Party art in `resources` with this catalog and the icons 31 and 32 of different widths (2 and 3) that tell them
// apart, mounted in front of the built-in resources of the app being made.
std::function<void(HeadlessRunner&)> PartyArt(const TempDirectory& resources, const std::string& catalog) {
    const auto party = resources.path() / "Quorvel" / "Party";
    std::filesystem::create_directories(party / "Icons");
    TempDirectory::Write(party / "catalog.txt", catalog);
    for (const auto& [id, width] : {std::pair{31, 2}, std::pair{32, 3}}) {
        // Four bytes a pixel, so the one-row picture needs width * 4 of them.
        const auto png = Snapshot(width, 1, std::vector<std::uint8_t>(width * 4, 255)).EncodePng();
        TempDirectory::Write(party / "Icons" / (std::to_string(id) + ".png"), std::string(png.begin(), png.end()));
    }
    // The path is copied into the function because it runs after this helper has returned. The
    // directory stays with the caller, who must keep it longer than the app.
    return [path = resources.path()](HeadlessRunner& runner) {
        runner.GetEngine().GetAssets().Mount(path, Assets::MountPosition::Front);
    };
}

TEST(PartyIcon, TheCatalogGivesTheIconIdOfAFamilyAndNumberInExactlyThreeColumns) {
    TempDirectory resources;
    HeadlessApp headless(PartyArt(resources,
                                  "B\t12\t31\n"
                                  "M\t4\t31\n"
                                  "M\t4\t32\n"  // a later line for the same pair wins
                                  "Buff\t3\t31\n"
                                  "B\t5\n"
                                  "B\t6\t31\t7\n"
                                  "B\tx\t31\n"
                                  "B\t8\tsword\n"
                                  "\n"
                                  "B\t9\t40\n"  // listed, but there is no such picture
                                  "B\t10\t0\n"
                                  "M\t-2\t31"));
    struct Case {
        const char* family;
        std::int32_t number;
        std::int32_t id;
        int width;  // of the picture; 0 for none
    };
    // Icon 40 is listed without a picture, so its id is returned but the icon is null. Lines with
    // two or four columns give 0, and case matters: "b" 12 finds nothing.
    const Case cases[] = {
        {"B", 12, 31, 2}, {"M", 4, 32, 3},  {"Buff", 3, 31, 2}, {"M", -2, 31, 2}, {"B", 5, 0, 0},
        {"B", 6, 0, 0},   {"B", 8, 0, 0},   {"B", 9, 40, 0},    {"B", 10, 0, 0},  {"b", 12, 0, 0},
        {"M", 12, 0, 0},  {"B", 1, 0, 0},   {"", 12, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Party::PartyIconId(c.family, c.number), c.id) << c.family << c.number;
        const auto icon = Party::PartyIcon(c.family, c.number);
        EXPECT_EQ(icon ? icon->Width() : 0, c.width) << c.family << c.number;
    }
}

TEST(PartyIcon, AnAppStartedLaterReadsItsOwnCatalog) {
    // Both passes ask for the same pair, so a catalog kept from the first app would give width 2
    // where the second expects 3.
    for (const auto& [catalog, width] : {std::pair{"B\t12\t31\n", 2}, std::pair{"B\t12\t32\n", 3}}) {
        TempDirectory resources;
        HeadlessApp headless(PartyArt(resources, catalog));
        const auto icon = Party::PartyIcon("B", 12);
        ASSERT_NE(icon, nullptr) << catalog;
        EXPECT_EQ(icon->Width(), width) << catalog;
    }
}

TEST(PartyIcon, TheBuiltInCatalogShowsTheCompanionsPortrait) {
    HeadlessApp headless;
    constexpr std::int32_t PebblePup = 901;
    EXPECT_EQ(Party::PartyIconId("M", PebblePup), 2901) << "the portrait number of the target panel";
    const auto icon = Party::PartyIcon("M", PebblePup);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Width(), 128);
}

}  // namespace
}  // namespace quorvel
