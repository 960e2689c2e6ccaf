// The built-in catalogs under the content packs: a pack's localized entries replace the built-in texts or add
// names of their own, and the built-in catalogs answer for everything the pack lacks.
#include <gtest/gtest.h>

#include "app/MobileLocalizedContent.h"
#include "content/ContentTesting.h"
#include "content/MobileItems.h"
#include "content/MobileQuestContent.h"
#include "support/TestLanguage.h"

namespace quorvel::contenttest {
namespace {

class CatalogPackTest : public ContentTest {
protected:
    CatalogPackTest() {
        fs::create_directories(builtIn / "Quorvel/Items");
        fs::create_directories(builtIn / "Quorvel/Quest");
        TempDirectory::Write(builtIn / "Quorvel/Items/catalog.json", R"({
            "items": [{"vnum": 1, "name": "Sword", "description": "Sharp", "type": 0},
                      {"vnum": 2, "name": "Bow", "description": "Bent"}],
            "messages": [{"key": "HELLO", "text": "Hello {0}"}, {"key": "BYE", "text": "Goodbye"}]})");
        TempDirectory::Write(builtIn / "Quorvel/Quest/catalog.json", R"({
            "Quests": [{"Id": 1100, "Title": "First", "Description": "Go."}, {"Id": 1101, "Title": "Second"}]})");
        Restart();
        WriteBootstrap();
    }

    TestLanguage language{temp.path() / "preferences.json", "fr"};
};

TEST_F(CatalogPackTest, APackReplacesBuiltInTextsAndTheBuiltInCatalogsAnswerWhatItLacks) {
    Publish(
        1,
        {{"fr.bundle",
          "fr",
          {{"Quorvel/Localization/items.json", R"({"items": [
                       {"vnum": 1, "name": "Épée", "dropAllowed": true, "type": 5},
                       {"vnum": 50, "name": "Lance", "description": "Longue"}]})"},
           {"Quorvel/Localization/quests.json", R"({"Quests": [{"Id": 1100, "Title": "Premier"}]})"},
           {"Quorvel/Localization/messages.txt", "HELLO\tBonjour {0}\n"},
           {"Quorvel/Localization/monsters.txt", "1\tGelée\n"}}},
         {"en.bundle", "en", {{"Quorvel/Localization/items.json", R"({"items": [{"vnum": 2, "name": "Longbow"}]})"}}}});
    const auto [quests, rewards] = MobileQuestContent::Load();
    EXPECT_EQ(MobileItems::NameOf(1), "Sword");  // before any pack is active

    ASSERT_EQ(Describe(Install("fr")), "none");
    EXPECT_EQ(MobileItems::NameOf(1), "Épée");
    EXPECT_EQ(MobileItems::DescriptionOf(1), "Sharp");  // the pack has no description for it
    EXPECT_EQ(MobileItems::NameOf(2), "Bow");           // nor a record
    EXPECT_EQ(MobileItems::NameOf(50), "Lance");        // a name of its own for an item the client does not know
    EXPECT_EQ(MobileItems::DescriptionOf(50), "Longue");
    EXPECT_EQ(MobileItems::NameOf(51), "Objet 51");
    // Flags and kinds never come from a pack.
    EXPECT_FALSE(MobileItems::CanDrop(1));
    EXPECT_TRUE(MobileItems::CanWear(1));
    EXPECT_FALSE(MobileItems::Find(50));
    EXPECT_EQ(MobileItems::MessageOf("HELLO"), "Bonjour {0}");
    EXPECT_EQ(MobileItems::MessageOf("BYE"), "Goodbye");
    EXPECT_EQ(MobileQuestContent::Title(quests, 1100), "Premier");
    EXPECT_EQ(MobileQuestContent::Description(quests, 1100), "Go.");
    EXPECT_EQ(MobileQuestContent::Title(quests, 1101), "Second");
    EXPECT_EQ(MobileLocalizedContent::MonsterName(1), "Gelée");

    // The other language's packs replace these at once; the built-in catalogs stay as they were.
    language.Select("en");
    ASSERT_EQ(Describe(Install("en")), "none");
    EXPECT_EQ(MobileItems::NameOf(1), "Sword");
    EXPECT_EQ(MobileItems::NameOf(2), "Longbow");
    EXPECT_EQ(MobileItems::NameOf(50), "Item 50");
    EXPECT_EQ(MobileItems::MessageOf("HELLO"), "Hello {0}");
    EXPECT_EQ(MobileQuestContent::Title(quests, 1100), "First");
}

}  // namespace
}  // namespace quorvel::contenttest
