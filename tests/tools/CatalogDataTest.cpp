/*
 * Checks the catalog data against its committed files and against what the client's own readers
 * make of them. The first test compares bytes on disk; the others mount the built-in folder
 * through a shared fixture, look records up with the client classes and hold them to the tables or
 * to the test server's world and farm. Tests that need French switch over midway, after the
 * English checks, because the switch lasts until the fixture ends. Several failure messages name
 * the command that regenerates the missing output.
 */
#include "catalogs/CatalogData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/MobileLocalizedContent.h"
#include "content/MobileCellonCatalog.h"
#include "content/MobileContentAssets.h"
#include "content/MobileItems.h"
#include "content/MobileQuestContent.h"
#include "content/MobileTargetCatalog.h"
#include "economy/FamilyFarm.h"
#include "platform/assets/Assets.h"
#include "platform/core/TempDirectory.h"
#include "platform/core/Text.h"
#include "support/TestLanguage.h"
#include "testserver/GameFarm.h"
#include "testserver/GameWorld.h"

namespace quorvel::catalogs {
namespace {

// The built-in folder lies directly in the repository, so its parent is the root that the
// catalogs' relative paths and the packs start from.
std::filesystem::path RepositoryRoot() {
    return Assets::FindBuiltInFolder().parent_path();
}

// Binary mode keeps line endings as they are on disk, which a byte comparison needs. A file that
// cannot be opened reads as an empty string, so the caller's check fails instead of throwing.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(CatalogDataTest, CommittedCatalogsAreWhatTheToolWrites) {
    for (const auto& [relative, bytes] : CatalogFiles()) {
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole files; the
        // relative path in the message is enough.
        EXPECT_TRUE(ReadFile(RepositoryRoot() / relative) == bytes) << "run: catalogs . (" << relative << ")";
    }
}

// The built-in resources as the client reads them, and the French pack's files in front of them as its
// localized content.
class BuiltInCatalogsTest : public ::testing::Test {
protected:
    BuiltInCatalogsTest() {
        resources.Mount(Assets::FindBuiltInFolder(), Assets::MountPosition::Back);
        MobileContentAssets::Environment environment;
        // The environment holds a pointer to the fixture's own resources, so it must not stay
        // attached longer than they live.
        environment.resources = &resources;
        MobileContentAssets::Attach(std::move(environment));
    }
    // Attaching an empty environment here runs before the members are destroyed, so no pointer to
    // this test's resources is left for the next test.
    ~BuiltInCatalogsTest() override { MobileContentAssets::Attach({}); }
    // Mounted in front, the pack's files win over built-in ones of the same path. There is no way
    // back within a test, so English expectations have to come first.
    void French() {
        resources.Mount(RepositoryRoot() / "packs/fr", Assets::MountPosition::Front);
        language.Select("fr");
    }

    TempDirectory temp;
    // Declared after the temporary folder because its preferences path lies inside it; destruction
    // runs the other way round, the folder last.
    TestLanguage language{temp.path() / "preferences.json"};
    Assets resources;
};

TEST_F(BuiltInCatalogsTest, ItemsOfEveryBagAndSlotWithTheirIconsAndTexts) {
    std::set<std::int32_t> bags, slots;
    for (const ItemData& item : Items()) {
        const auto* record = MobileItems::Find(item.vnum);
        // Stops the test at the first unknown item, since the lookups below presuppose a record.
        ASSERT_TRUE(record) << item.vnum;
        EXPECT_EQ(MobileItems::NameOf(item.vnum), item.nameEn);
        EXPECT_EQ(MobileItems::DescriptionOf(item.vnum), item.descriptionEn);
        EXPECT_TRUE(MobileItems::IconOf(item.vnum)) << "run: art resources/Quorvel (" << item.vnum << ")";
        bags.insert(item.bag);
        // Worn things live in the single-item bags, everything else in the stack bags.
        const bool single = item.bag == 0 || item.bag == 6 || item.bag == 7;
        EXPECT_EQ(MobileItems::CanWear(item.vnum), single) << item.vnum;
        if (MobileItems::CanWear(item.vnum)) {
            const auto equipment = MobileItems::EquipmentType(item.vnum);
            EXPECT_GE(equipment.Slot, 0) << item.vnum;
            slots.insert(equipment.Slot);
        }
    }
    // Exact sets, so an item in a new bag fails here until the bag is added: 4 and 5 hold none.
    // The slots below must come out as 0 to 15 without a gap.
    EXPECT_EQ(bags, (std::set<std::int32_t>{0, 1, 2, 3, 6, 7}));
    std::set<std::int32_t> every;
    for (std::int32_t slot = 0; slot < 16; ++slot) every.insert(slot);
    EXPECT_EQ(slots, every);
    EXPECT_TRUE(MobileItems::IsQuestItem(2101));
    EXPECT_TRUE(MobileItems::IsQuestItem(2102));
    EXPECT_EQ(MobileItems::EquipmentType(1001).Type, 6);  // a consumable
    EXPECT_TRUE(MobileItems::IconOf(5675));               // the knapsack's button art

    French();
    // The same lookups by vnum must now answer in French without the environment being attached
    // again.
    for (const ItemData& item : Items()) {
        EXPECT_EQ(MobileItems::NameOf(item.vnum), item.nameFr);
        EXPECT_EQ(MobileItems::DescriptionOf(item.vnum), item.descriptionFr);
    }
}

TEST_F(BuiltInCatalogsTest, EveryFoodTheFarmTakesIsAnItemOfOurs) {
    std::set<std::int32_t> listed;
    for (const ItemData& item : Items()) listed.insert(item.vnum);
    int foods = 0;
    // The farm offers only a yes-or-no question per vnum, so the foods are found by asking about
    // each number from 1 to 9999.
    for (std::int32_t vnum = 1; vnum < 10000; ++vnum) {
        if (!FamilyFarm::IsFoodItem(vnum)) continue;
        ++foods;
        EXPECT_TRUE(listed.contains(vnum)) << "run: catalogs . (" << vnum << ")";
        EXPECT_GT(testserver::GameFarm::FeedValue(vnum), 0) << "the stand-in's feed store takes " << vnum;
    }
    // The fixed count keeps the loop from passing with nothing checked, as it would if no vnum
    // were taken for food.
    EXPECT_EQ(foods, 7);
}

TEST_F(BuiltInCatalogsTest, EveryTemplateHasItsFrenchFormAndFitsTwoArguments) {
    // Announcements name an event and a number of minutes, an achievement's finder and the achievement.
    const std::vector<std::string> two{"Brin", "5"};
    // The English templates are parsed straight from the catalog file, which also gives the full
    // list of keys to look up in French.
    const auto text = ReadFile(Assets::FindBuiltInFolder() / "Quorvel/Items/catalog.json");
    std::set<std::string> keys;
    for (const auto& [key, english] : MobileItems::Tables::From(*MobileItemCatalog::Read(text)).Messages) {
        keys.insert(key);
        EXPECT_FALSE(english.empty()) << key;
        EXPECT_NO_THROW(Text::FormatStrings(english, two)) << key;
    }
    EXPECT_TRUE(keys.contains("MAP_NAME_1"));
    EXPECT_TRUE(keys.contains("ELITE_MONSTER_PREFIX"));
    // Only the language changes here; the pack is not mounted by this test.
    language.Select("fr");
    for (const std::string& key : keys) {
        const std::string french = MobileItems::MessageOf(key);
        EXPECT_FALSE(french.empty()) << key;
        EXPECT_NO_THROW(Text::FormatStrings(french, two)) << key;
    }
}

TEST_F(BuiltInCatalogsTest, QuestsRewardKnownItemsAndChainTogether) {
    const auto [quests, rewards] = MobileQuestContent::Load();
    ASSERT_FALSE(quests.empty());
    for (const auto& [id, quest] : quests) {
        // A title of the form "Quest 1100" counts as missing: it only repeats the id.
        EXPECT_NE(MobileQuestContent::Title(quests, id), Text::Format("Quest {0}", id));
        EXPECT_TRUE(MobileQuestContent::Description(quests, id)) << id;
        ASSERT_FALSE(quest.RewardIds.empty()) << id;
        for (std::int32_t rewardId : quest.RewardIds) {
            ASSERT_TRUE(rewards.contains(rewardId)) << id;
            // Rewards can differ by class, so each id is expanded for classes 0 to 3 and must give
            // at least one line for each of them.
            for (std::int32_t playerClass = 0; playerClass <= 3; ++playerClass) {
                const auto lines = MobileQuestContent::Lines(rewards.at(rewardId), playerClass);
                EXPECT_FALSE(lines.empty()) << rewardId;
                for (const auto& line : lines) {
                    // A line with Vnum 0 carries no item; any other number must be in the item
                    // catalog.
                    EXPECT_TRUE(line.Vnum == 0 || MobileItems::Find(line.Vnum)) << rewardId << " " << line.Vnum;
                }
            }
        }
    }
    // Starting from 1100, the chain must list its four quests in order, the starting one included.
    EXPECT_EQ(MobileQuestContent::Steps(quests, 1100, 0), (std::vector<std::int32_t>{1100, 1101, 1102, 1103}));
    French();
    EXPECT_EQ(MobileQuestContent::Title(quests, 1100), "L'accueil du gardien");
}

TEST_F(BuiltInCatalogsTest, CellonsAreItemsWithOptions) {
    const auto cellons = MobileCellonCatalog::Load();
    // Asserted first, since an empty catalog would let the loop below pass without checking
    // anything.
    ASSERT_EQ(cellons.size(), 3u);
    for (const auto& [vnum, entry] : cellons) {
        EXPECT_TRUE(MobileItems::Find(vnum)) << vnum;
        EXPECT_FALSE(entry.options.empty()) << vnum;
        EXPECT_GT(entry.gold, 0) << vnum;
    }
}

TEST_F(BuiltInCatalogsTest, EveryResidentOfTheStandInHasAPortraitAndIcons) {
    const auto catalog = MobileTargetCatalog::Load();
    ASSERT_TRUE(catalog);
    const testserver::GameWorld world;
    std::set<std::int32_t> seen;
    for (std::int32_t map : world.MapIds()) {
        for (const auto& actor : world.Actors(map)) {
            const auto monster = catalog->FindMonster(actor.appearance);
            // Comparing the returned Vnum with the one asked for shows that the record found
            // really belongs to this appearance.
            ASSERT_EQ(monster.Vnum, actor.appearance) << actor.name;
            // Monsters are named by the catalog; NPCs by the server (a guard may look like the warden).
            std::string name = actor.name;
            // The server writes a space in a name as '^', so "Meadow^Slime" becomes "Meadow Slime"
            // before it is compared with the catalog.
            std::replace(name.begin(), name.end(), '^', ' ');
            if (actor.type == 3) {
                EXPECT_EQ(monster.Name, name) << actor.appearance;
            }
            seen.insert(actor.appearance);
        }
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{1, 2, 3, 301, 302, 303}));
    // Builds the texture path from the id, so 18150 is looked up as "Quorvel/Target/18150"; a null
    // texture means the picture is missing.
    auto picture = [](std::int32_t id) {
        return MobileContentAssets::LoadBuiltInTexture(Text::Format("Quorvel/Target/{0}", id)) != nullptr;
    };
    for (const auto& monster : catalog->Monsters) {
        EXPECT_GT(monster.Level, 0) << monster.Vnum;
        EXPECT_TRUE(picture(monster.Portrait)) << "run: art resources/Quorvel (" << monster.Portrait << ")";
        EXPECT_TRUE(picture(monster.RaceIcon)) << monster.RaceIcon;
        EXPECT_TRUE(picture(monster.ElementIcon)) << monster.ElementIcon;
    }
    ASSERT_FALSE(catalog->Buffs.empty());
    for (const auto& buff : catalog->Buffs) EXPECT_TRUE(picture(buff.Icon)) << buff.Icon;
    EXPECT_TRUE(picture(18150));  // every player's race

    French();
    for (const MonsterData& monster : Monsters()) {
        EXPECT_EQ(MobileLocalizedContent::MonsterName(monster.vnum), monster.nameFr);
    }
}

}  // namespace
}  // namespace quorvel::catalogs
