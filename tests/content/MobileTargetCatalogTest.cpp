/*
 * Checks how the target catalog of monsters and buffs is read and looked up. The first test goes
 * through Load and a resource written by the fixture, the second hands text straight to Read. A
 * catalog that cannot be read is a missing optional, while a lookup that finds nothing gives a
 * record of zeros and empty text, so lookups need no check of their own.
 */
#include "content/MobileTargetCatalog.h"

#include <gtest/gtest.h>

#include "content/CatalogFixture.h"

namespace quorvel {
namespace {

class MobileTargetCatalogTest : public CatalogFixture {};

TEST_F(MobileTargetCatalogTest, ReadingTheCatalog) {
    struct Case {
        const char* what;
        const char* text;  // null: no resource
        // False means no catalog at all, which differs from an empty one: "{}" loads with no
        // records, the document "null" does not load.
        bool loaded;
        // Duplicates are counted and null entries are not: Boar, null and Pig under one Vnum make
        // 2 monsters.
        std::size_t monsters, buffs;
        const char* name2;  // FindMonster(2).Name
        std::int32_t portrait2;
    };
    const Case cases[] = {
        {"valid", R"({"Monsters": [{"Vnum": 1, "Name": "Slime", "Portrait": 2101},
                                   {"Vnum": 2, "Name": "Boar", "Level": 5, "Portrait": 2102, "BasicAttackRange": 1}],
                      "Buffs": [{"Vnum": 1, "Icon": 19001}]})",
         true, 2, 1, "Boar", 2102},
        {"duplicates: the first record is the one found", R"({"Monsters": [{"Vnum": 2, "Name": "Boar"}, null,
                                                                           {"Vnum": 2, "Name": "Pig"}]})",
         true, 2, 0, "Boar", 0},
        {"missing fields read as zeros and no name", R"({"Monsters": [{"Vnum": 2}], "Buffs": [{}]})", true, 1, 1, "",
         0},
        {"unknown keys are ignored", R"({"Monsters": [{"Vnum": 2, "Name": "Boar", "Colour": 3}], "Npcs": []})", true, 1,
         0, "Boar", 0},
        {"no arrays", "{}", true, 0, 0, "", 0},
        {"a wrong type leaves the catalog out", R"({"Monsters": [{"Vnum": 2, "Name": 7}]})", false, 0, 0, "", 0},
        {"an array that is no array", R"({"Buffs": {"Vnum": 1}})", false, 0, 0, "", 0},
        {"not JSON", "Monsters", false, 0, 0, "", 0},
        {"the null document", "null", false, 0, 0, "", 0},
        {"no resource", nullptr, false, 0, 0, "", 0},
    };
    for (const Case& c : cases) {
        Write("Quorvel/Target/catalog.json", c.text);
        const auto catalog = MobileTargetCatalog::Load();
        // An assertion, because the lines below read through the optional and must not run when
        // its state is not the expected one.
        ASSERT_EQ(catalog.has_value(), c.loaded) << c.what;
        // Cases that rightly have no catalog end here, so their remaining values are not compared.
        if (!catalog) continue;
        EXPECT_EQ(catalog->Monsters.size(), c.monsters) << c.what;
        EXPECT_EQ(catalog->Buffs.size(), c.buffs) << c.what;
        EXPECT_EQ(catalog->FindMonster(2).Name, c.name2) << c.what;
        EXPECT_EQ(catalog->FindMonster(2).Portrait, c.portrait2) << c.what;
    }
}

TEST(MobileTargetLookupTest, MissingRecordsReadAsZerosAndRangesAreAtLeastOneCell) {
    const auto catalog = MobileTargetCatalog::Read(R"({
        "Monsters": [{"Vnum": 3, "Name": "Wisp", "Level": 8, "Portrait": 2103, "RaceIcon": 18103,
                      "ElementIcon": 17101, "BasicAttackRange": 4},
                     {"Vnum": 4, "BasicAttackRange": -2}, {"Vnum": 5, "BasicAttackRange": 0}],
        "Buffs": [{"Vnum": 1, "Icon": 19001}, {"Vnum": 1, "Icon": 19009}, {"Vnum": 2}]})");
    ASSERT_TRUE(catalog);
    const auto wisp = catalog->FindMonster(3);
    EXPECT_EQ(wisp.Name, "Wisp");
    EXPECT_EQ(wisp.Level, 8);
    EXPECT_EQ(wisp.RaceIcon, 18103);
    EXPECT_EQ(wisp.ElementIcon, 17101);
    const auto unknown = catalog->FindMonster(99);
    // A miss shows as Vnum 0 and not as the 99 asked for, so the result can be told from a real
    // record.
    EXPECT_EQ(unknown.Vnum, 0);
    EXPECT_EQ(unknown.Name, "");
    EXPECT_EQ(unknown.Portrait, 0);
    EXPECT_EQ(catalog->AttackRange(3), 4);
    // The ranges -2 and 0 are both raised to 1, and an unknown monster gets 1 as well.
    EXPECT_EQ(catalog->AttackRange(4), 1);
    EXPECT_EQ(catalog->AttackRange(5), 1);
    EXPECT_EQ(catalog->AttackRange(99), 1);
    // The first of the two records wins, so the icon is 19001 and not 19009. Buff 2 exists without
    // an icon and buff 3 does not exist; both give 0.
    EXPECT_EQ(catalog->BuffIcon(1), 19001);
    EXPECT_EQ(catalog->BuffIcon(2), 0);
    EXPECT_EQ(catalog->BuffIcon(3), 0);
}

}  // namespace
}  // namespace quorvel
