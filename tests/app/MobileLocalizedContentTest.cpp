/*
 * Checks the JSON catalogs for items and quests, from the file to the lookup. Each test writes its
 * own catalogs into a temporary folder mounted in front of the application's resources, then asks
 * through the static lookups. What was read is kept in static state, so it has to be forgotten
 * after each write and at the end of each test.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "platform/assets/Assets.h"
#include "platform/core/Errors.h"
#include "platform/core/TempDirectory.h"
#include "platform/engine/Engine.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

// Localized catalogs given as built-in resources in front of the application's own.
class LocalizedCatalogTest : public testing::Test {
protected:
    LocalizedCatalogTest() {
        std::filesystem::create_directories(Folder());
        // The front position makes a catalog written here win over one of the same name in the
        // application.
        headless.Runner().GetEngine().GetAssets().Mount(directory.path(), Assets::MountPosition::Front);
    }
    // The static caches outlive the fixture, so they are emptied here, or the next test would find
    // texts from a folder that is gone.
    ~LocalizedCatalogTest() override {
        MobileLocalizedContent::Forget();
        MobileLanguage::Forget();
    }

    std::filesystem::path Folder() const { return directory.path() / "Quorvel" / "Localization"; }
    void Write(const std::string& file, std::string_view text) {
        TempDirectory::Write(Folder() / file, text);
        // Forgetting comes after the write, so the next lookup has to read the new file.
        MobileLocalizedContent::Forget();
    }

    HeadlessApp headless;
    TempDirectory directory;
};

TEST_F(LocalizedCatalogTest, ItemsByNumberWithTheLaterDuplicate) {
    // A later entry replaces the earlier one as a whole: Blade does not inherit the description
    // "Sharp". The null between them is skipped.
    Write("items.json", R"({"items": [{"vnum": 12, "name": "Sword", "description": "Sharp"}, null,
                                      {"vnum": 12, "name": "Blade"}, {"vnum": 40, "tradeAllowed": true}]})");
    const auto blade = MobileLocalizedContent::Item(12);
    EXPECT_EQ(blade.vnum, 12);
    EXPECT_EQ(blade.name, "Blade");
    EXPECT_FALSE(blade.description);
    EXPECT_TRUE(MobileLocalizedContent::Item(40).tradeAllowed);

    // An unknown number gives a default item and not an error, so a vnum of 0 is how a caller can
    // tell.
    const auto unknown = MobileLocalizedContent::Item(99);
    EXPECT_EQ(unknown.vnum, 0);
    EXPECT_FALSE(unknown.tradeAllowed);
    EXPECT_FALSE(unknown.name);
}

TEST_F(LocalizedCatalogTest, QuestsById) {
    Write("quests.json", R"({"Quests": [{"Id": 3, "Title": "First", "Next": 4, "RewardIds": [1, 2]},
                                        {"Id": 3, "Title": "Again", "RewardIds": []}]})");
    const auto quest = MobileLocalizedContent::Quest(3);
    ASSERT_TRUE(quest);
    EXPECT_EQ(quest->Title, "Again");
    // Next was 4 in the first entry only, and the second resets it to 0. Being named as a Next
    // does not make 4 a quest either.
    EXPECT_EQ(quest->Next, 0);
    EXPECT_FALSE(MobileLocalizedContent::Quest(4));
}

// ReadJson tells two cases apart: a missing file or a plain null gives nothing, while broken JSON
// or a value of the wrong type throws FormatError.
TEST_F(LocalizedCatalogTest, MissingOrMalformedCatalogsGiveNothing) {
    EXPECT_FALSE(MobileLocalizedContent::ReadJson<MobileQuestContent>("quests"));
    EXPECT_FALSE(MobileLocalizedContent::Quest(3));
    // The types are strict: the id "3" in quotes is not turned into a number, and a null among the
    // reward ids is an error, although a null among the items is skipped.
    const std::string_view malformed[] = {"{", R"({"Quests": [{"Id": "3"}]})",
                                          R"({"Quests": [{"Id": 3, "RewardIds": [null]}]})"};
    for (std::size_t i = 0; i < std::size(malformed); ++i) {
        const std::string name = "bad" + std::to_string(i);
        Write(name + ".json", malformed[i]);
        EXPECT_THROW(MobileLocalizedContent::ReadJson<MobileQuestContent>(name), FormatError) << malformed[i];
    }
    Write("null.json", "null");
    EXPECT_FALSE(MobileLocalizedContent::ReadJson<MobileQuestContent>("null"));
}

TEST_F(LocalizedCatalogTest, AMalformedCatalogLeavesItsLookupsEmpty) {
    // Quest 3 is well formed, but the bad id after it spoils the whole catalog. The lookup answers
    // with nothing instead of passing on the exception that ReadJson throws.
    Write("quests.json", R"({"Quests": [{"Id": 3, "Title": "First"}, {"Id": "4"}]})");
    EXPECT_FALSE(MobileLocalizedContent::Quest(3));
}

}  // namespace
}  // namespace quorvel
