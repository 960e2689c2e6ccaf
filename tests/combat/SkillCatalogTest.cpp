/*
 * Exercises the reading of the skill catalog and the way a "ski" packet turns its rows into cast
 * slots, training and basic attacks. The fixture writes a tab-separated catalog and a list of
 * names into its own folder and mounts it at the front of the assets; the tests then call
 * ReadSkillCatalog or HandleAttackSkillPacket and look straight at the maps of Skills. Localized
 * names are reached through static calls and can outlive a test, so the fixture forgets them
 * before and after. The last test parses packets with MobileBasicAttacks alone and needs no app.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/MobileLanguage.h"
#include "app/MobileLocalizedContent.h"
#include "combat/SkillWindow.h"
#include "combat/Skills.h"
#include "platform/assets/Assets.h"
#include "platform/ui/controls/Image.h"
#include "play/JoystickActions.h"
#include "play/Movement.h"
#include "support/HeadlessApp.h"
#include "support/PeerFolder.h"

namespace quorvel {
namespace {

// Rows of a catalog written for the test, with the faults the reader must skip.
constexpr const char* TestCatalog =
    "# skill\tslot\trange\tcast\tinterval\ticon\tkind\tname\tname (fr)\ttarget\tally\tcells\n"
    "7\t-1\t2\t0\t0\t0\t1\tSeven\t   \t0\t0\t\n"
    "8\t2\tfar\t0\t0\t0\t1\tBad range\tPortée\t0\t0\t\n"
    "9\t2\t1\t0\t0\t0\t1\tEleven columns\tOnze\t0\t0\n"
    "10\t2\t1\t0\t0\t0\t1\tThirteen\tTreize\t0\t0\t\textra\n"
    "11\t3\t0\t4\t0\t0\t1\t\tOnze\t 1 \t0\t1,0 a,b 2,-3\n"
    "12\t3\t0\t4\t0\t0\t1\tTwelve\tDouze\t0\t0\t\n"
    "12\t4\t5\t6\t7\t8\t1\tTwelve again\tDouze encore\t0\t0\t\r\n"
    "120\t0\t1\t0\t10\t0\t1\tJab\tDirect\t0\t0\t\n"
    "121\t1\t6\t0\t15\t5101\t1\tShot\tTir\t0\t0\t\n"
    "130\t0\t1\t0\t0\t0\t1\tSlot zero\tZéro\t0\t0\t\n"
    "131\t2\t5\t0\t0\t0\t1\tBurst\tGerbe\t0\t0\t\n"
    "132\t-1\t5\t0\t0\t0\t1\tHidden\tCachée\t0\t0\t\n"
    "140\t-1\t0\t0\t0\t0\t0\tMastery\tMaîtrise\t0\t0\t\n"
    "150\t-1\t0\t0\t0\t0\t3\tWave\tSalut\t1\t0\t\n";

class SkillCatalogTest : public ::testing::Test {
protected:
    SkillCatalogTest()
        : headless([this](HeadlessRunner& runner) {
              std::filesystem::create_directories(folder.Path() / "Quorvel/Combat");
              std::filesystem::create_directories(folder.Path() / "Quorvel/Localization");
              folder.Write("Quorvel/Combat/skills.txt", TestCatalog);
              folder.Write("Quorvel/Localization/skills.txt", "12\tLocal twelve\n");
              runner.GetEngine().GetAssets().Mount(folder.Path(), Assets::MountPosition::Front);
          }) {
        // Names may have been loaded before the folder was mounted; forgetting them makes the next
        // lookup find the test's "Local twelve".
        MobileLocalizedContent::Forget();
    }
    ~SkillCatalogTest() override { MobileLocalizedContent::Forget(); }

    Skills& Catalog() { return *headless.App().skills; }
    // Gives nullopt when the row was skipped, but "" when it was loaded with an empty name, as
    // skill 11 is in English.
    std::optional<std::string> Name(std::int32_t vnum) {
        const auto found = Catalog().skillRanges.find(vnum);
        if (found == Catalog().skillRanges.end()) return std::nullopt;
        return found->second.Name;
    }

    // Declared before headless, whose callback writes into it: members are built in this order and
    // destroyed in the reverse one, so the folder outlives the app that has it mounted.
    PeerFolder folder{"skills"};
    HeadlessApp headless;
};

TEST_F(SkillCatalogTest, RowsAreReadAndMalformedLinesSkipped) {
    Catalog().ReadSkillCatalog();
    struct Case {
        std::int32_t vnum;
        std::optional<std::string> english;
        std::optional<std::string> french;
    };
    const std::vector<Case> cases = {
        {7, "Seven", "Seven"},          // a blank French column falls back to the English one
        {8, {}, {}},                    // a range that is no number
        {9, {}, {}},                    // 11 columns
        {10, {}, {}},                   // 13 columns
        {11, "", "Onze"},               // an empty English name still loads
        {12, "Local twelve", "Local twelve"},  // the packs' name beats both columns
        {120, "Jab", "Direct"},
    };
    // Switching the language is what makes the next ReadSkillCatalog do its work; without it the
    // call would leave the English names in place.
    for (const std::string language : {"en", "fr"}) {
        MobileLanguage::Select(language);
        Catalog().ReadSkillCatalog();
        for (const Case& c : cases) EXPECT_EQ(Name(c.vnum), language == "en" ? c.english : c.french) << c.vnum;
    }

    // The rows for 12 start with "12 3 0 4 0 0" and "12 4 5 6 7 8": slot, range, cast, interval
    // and icon all come from the second, with nothing merged from the first.
    const Skills::SkillCatalogEntry& later = Catalog().Entry(12);
    EXPECT_EQ(later.CastSlot, 4) << "a later row replaces an earlier one";
    EXPECT_EQ(later.Range, 5);
    EXPECT_EQ(later.CastTenths, 6);
    EXPECT_EQ(later.IntervalTenths, 7);
    EXPECT_EQ(later.Icon, 8);
    EXPECT_EQ(Catalog().Entry(11).TargetMode, 1) << "white space around a number";
    EXPECT_EQ(Catalog().Entry(999).Name, std::nullopt);
    EXPECT_EQ(Catalog().Entry(999).Range, 0);
    // Two of the three cells: the middle one is no pair of integers.
    ASSERT_TRUE(Catalog().skillCellMasks.contains(11));
    EXPECT_EQ(Catalog().skillCellMasks.at(11), (std::vector<Cell>{{1, 0}, {2, -3}}));
    // The second row for 12 ends in "\r\n", and the carriage return must not pass for a cell.
    EXPECT_FALSE(Catalog().skillCellMasks.contains(12));
}

// Skill 1000 has no row in the catalog, so it serves as a marker: a read that does its work
// rebuilds the map and the marker is gone.
TEST_F(SkillCatalogTest, TheCatalogIsReadAgainOnlyAfterALanguageOrContentChange) {
    Catalog().ReadSkillCatalog();
    Catalog().skillRanges[1000] = {};
    Catalog().ReadSkillCatalog();
    EXPECT_TRUE(Catalog().skillRanges.contains(1000)) << "nothing changed: no work";
    MobileLanguage::Select("fr");
    Catalog().ReadSkillCatalog();
    EXPECT_FALSE(Catalog().skillRanges.contains(1000));
    EXPECT_EQ(Name(120), "Direct");
    Catalog().skillRanges[1000] = {};
    // The stored revision now differs from the current one while the language stays the same,
    // which isolates the second reason for reading again.
    Catalog().skillCatalogRevision -= 1;
    Catalog().ReadSkillCatalog();
    EXPECT_FALSE(Catalog().skillRanges.contains(1000)) << "another content revision";
}

TEST_F(SkillCatalogTest, TheSkillListBindsCastSlots) {
    headless.EnterWorld();
    struct Case {
        const char* packet;
        MobileBasicAttacks basic;
        std::map<std::int32_t, std::int32_t> slots;
        std::set<std::int32_t> training;
    };
    // In the third case 0 is passed over, 131 goes to its cast slot 2, 132 has slot -1 and is not
    // bound, 140 is of kind 0 and counts as training, and 150 of kind 3 goes to neither. The two
    // basic attacks are bound by their rows like the rest, so "ski 0 120" still fills slot 0.
    const std::vector<Case> cases = {
        {"ski 120 120", {120, 0}, {{0, 120}}, {}},
        {"ski 120 121 131", {120, 121}, {{0, 120}, {1, 121}, {2, 131}}, {}},
        {"ski 120 0 131 132 140 150", {120, 0}, {{0, 120}, {2, 131}}, {140}},
        {"ski 120 121 130", {120, 121}, {{0, 120}, {1, 121}}, {}},  // slot 0 stays with the first binding
        {"ski 999 121", {999, 121}, {{1, 121}}, {}},                // an unknown skill is skipped
        {"ski 0 120", {}, {{0, 120}}, {}},
        {"ski -4", {}, {}, {}},
        {"ski", {}, {}, {}},
    };
    // One app handles the packets in turn, so these checks also show that a list replaces the
    // former one: {140} is gone again after the next packet.
    for (const Case& c : cases) {
        Catalog().HandleAttackSkillPacket(GamePacket(c.packet));
        EXPECT_EQ(Catalog().basicAttacks, c.basic) << c.packet;
        EXPECT_EQ(Catalog().activeAttackSkills, c.slots) << c.packet;
        EXPECT_EQ(Catalog().learnedTraining, c.training) << c.packet;
    }
}

TEST_F(SkillCatalogTest, TheSkillListDropsTheAttackInProgressAndSetsTheJoystickIcons) {
    headless.EnterWorld();
    Skills& skills = Catalog();
    skills.repeatingAttack = Skills::RepeatingAttack{0, {3, 5}};
    skills.pendingAttack = Skills::PendingAttack{0, {3, 5}, 1};
    headless.App().movement->walkRoute.emplace();
    skills.awaitingAttackCast = 0;
    skills.awaitingAttackTarget = {3, 5};
    skills.castExpiresAt = headless.Now() + 2;
    headless.App().skillWindow->skillDragPointer = 3;

    // Field one, 121, has icon 5101 and field two, 120, has icon 0, which is why just the attack
    // button gets a texture below.
    skills.HandleAttackSkillPacket(GamePacket("ski 121 120"));
    EXPECT_FALSE(skills.repeatingAttack);
    EXPECT_FALSE(skills.pendingAttack);
    EXPECT_FALSE(headless.App().movement->walkRoute);
    EXPECT_EQ(skills.awaitingAttackCast, -1);
    EXPECT_EQ(skills.awaitingAttackTarget, (ActorKey{3, 5})) << "the target and the window are left as they are";
    EXPECT_GT(skills.castExpiresAt, 0);
    EXPECT_EQ(headless.App().skillWindow->skillDragPointer, -1);
    const JoystickActions& joystick = *headless.App().joystickActions;
    ASSERT_TRUE(joystick.joystickAttackIcon);
    EXPECT_TRUE(joystick.joystickAttackIcon->GetTexture()) << "skill 121's icon";
    EXPECT_FALSE(joystick.joystickSecondaryIcon->GetTexture()) << "skill 120 has none";
    EXPECT_EQ(skills.skillIcons.count(5101), 1u);
}

TEST(MobileBasicAttacksTest, FieldsOneAndTwoOfTheSkillList) {
    struct Case {
        const char* packet;
        MobileBasicAttacks expected;
    };
    // The second attack counts if it is a positive number other than the first: "ski 7 7" gives
    // {7, 0}, "ski 7 8 9" gives {7, 8}. Without a valid first one the second is ignored too, as in
    // "ski 0 5".
    const Case cases[] = {
        {"ski", {}},           {"ski x 5", {}},       {"ski 0 5", {}},        {"ski 7", {7, 0}},
        {"ski 7 7", {7, 0}},   {"ski 7 0", {7, 0}},   {"ski 7 -2", {7, 0}},   {"ski 7 y", {7, 0}},
        {"ski 7 8 9", {7, 8}},
    };
    for (const Case& c : cases) EXPECT_EQ(MobileBasicAttacks::Read(GamePacket(c.packet)), c.expected) << c.packet;
    const MobileBasicAttacks attacks{7, 8};
    EXPECT_EQ(attacks.ForCast(0), 7);
    EXPECT_EQ(attacks.ForCast(1), 8);
    EXPECT_EQ(attacks.ForCast(2), 0);
}

}  // namespace
}  // namespace quorvel
