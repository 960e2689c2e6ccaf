/*
 * Checks how quests and rewards are read from JSON, how titles and descriptions fall back from the
 * localized catalog to the quest's own text, how a chain of quests is followed and which lines a
 * reward shows. Most tests are tables: a loop passes each case to a static function of
 * MobileQuestContent and prints the case's label when an expectation fails. Load, Title,
 * Description and Lines are given no path, so a test must write the resource through the fixture
 * before it calls them. Steps works on the map it is given alone.
 */
#include "content/MobileQuestContent.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/CatalogFixture.h"

namespace quorvel {
namespace {

using Line = MobileQuestContent::RewardLine;

class MobileQuestContentTest : public CatalogFixture {
protected:
    // Builds quests without title, description or rewards from pairs of id and next id. {{1, 2},
    // {2, 0}} gives quest 1 leading to quest 2, which ends the chain. A repeated id would
    // overwrite the earlier pair, as the map is filled by key.
    static MobileQuestContent::QuestMap Chain(std::vector<std::pair<std::int32_t, std::int32_t>> steps) {
        MobileQuestContent::QuestMap quests;
        for (const auto& [id, next] : steps) quests[id] = {id, std::nullopt, std::nullopt, next, {}};
        return quests;
    }
};

TEST_F(MobileQuestContentTest, ReadingTheCatalog) {
    struct Case {
        const char* what;
        const char* text;  // null: no resource
        std::vector<std::int32_t> quests, rewards;
        // This value and the two below are compared only when the record was loaded, so in cases
        // that expect empty maps their zeros are never looked at.
        std::int32_t next1;      // Next of quest 1
        std::size_t rewardIds1;  // RewardIds of quest 1
        std::size_t data7;       // Data of reward 7
    };
    // One bad value costs both lists: a string in a reward's Data also drops a well-formed quest.
    // A null record, by contrast, is just skipped, and an absent array leaves the other one
    // usable.
    const Case cases[] = {
        {"valid",
         R"({"Quests": [{"Id": 1, "Title": "One", "Next": 2, "RewardIds": [7]}, {"Id": 2, "RewardIds": []}],
                      "Rewards": [{"Id": 7, "Type": 8, "Data": [1001, 0, 0, 0]}]})",
         {1, 2},
         {7},
         2,
         1,
         4},
        {"duplicates: the later record wins",
         R"({"Quests": [{"Id": 1, "Next": 2}, null, {"Id": 1, "Next": 3}],
                      "Rewards": [{"Id": 7, "Data": [1]}, {"Id": 7, "Data": [1, 2]}]})",
         {1},
         {7},
         3,
         0,
         2},
        {"missing fields: defaults and empty lists",
         R"({"Quests": [{"Id": 1}], "Rewards": [{"Id": 7}]})",
         {1},
         {7},
         0,
         0,
         0},
        {"a missing array leaves the other", R"({"Rewards": [{"Id": 7, "Type": 99, "Data": [1]}]})", {}, {7}, 0, 0, 1},
        {"unknown keys are ignored", R"({"Quests": [{"Id": 1, "Giver": "Warden"}], "Chapters": 3})", {1}, {}, 0, 0, 0},
        {"a wrong type leaves both out",
         R"({"Quests": [{"Id": 1}], "Rewards": [{"Id": 7, "Data": "1"}]})",
         {},
         {},
         0,
         0,
         0},
        {"a null number in a list", R"({"Quests": [{"Id": 1, "RewardIds": [null]}]})", {}, {}, 0, 0, 0},
        {"not JSON", "{\"Quests\": [", {}, {}, 0, 0, 0},
        {"no resource", nullptr, {}, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The same path is written in each round, so a case is judged on its own text and not on
        // that of the case before it.
        Write("Quorvel/Quest/catalog.json", c.text);
        const auto [quests, rewards] = MobileQuestContent::Load();
        EXPECT_EQ(Keys(quests), c.quests) << c.what;
        EXPECT_EQ(Keys(rewards), c.rewards) << c.what;
        // The key lists were compared above; this guard keeps at() from throwing in the cases
        // where quest 1 is rightly absent.
        if (quests.contains(1)) {
            EXPECT_EQ(quests.at(1).Next, c.next1) << c.what;
            EXPECT_EQ(quests.at(1).RewardIds.size(), c.rewardIds1) << c.what;
        }
        if (rewards.contains(7)) {
            EXPECT_EQ(rewards.at(7).Data.size(), c.data7) << c.what;
        }
    }
}

TEST_F(MobileQuestContentTest, TitlesAndObjectivesPreferTheLocalizedCatalog) {
    // An empty localized text counts as none. Quest 1 is translated by title only, quest 2 has an
    // empty title here, and quest 9 exists in this resource but not in the map below.
    Write(
        "Quorvel/Localization/quests.json",
        R"({"Quests": [{"Id": 1, "Title": "Un", "Description": ""}, {"Id": 2, "Title": ""}, {"Id": 9, "Title": "Neuf"}]})");
    MobileQuestContent::QuestMap quests;
    quests[1] = {1, "One", "Go.", 0, {}};
    quests[2] = {2, "Two", std::nullopt, 0, {}};
    quests[3] = {3, "", "Wait.", 0, {}};
    EXPECT_EQ(MobileQuestContent::Title(quests, 1), "Un");
    EXPECT_EQ(MobileQuestContent::Description(quests, 1), "Go.");
    EXPECT_EQ(MobileQuestContent::Title(quests, 2), "Two");
    EXPECT_EQ(MobileQuestContent::Description(quests, 2), std::nullopt);
    // Neither catalog has a usable title for quest 3, so the title is made from its number.
    // Descriptions have no such fallback and stay without a value.
    EXPECT_EQ(MobileQuestContent::Title(quests, 3), "Quest 3");
    // The localized title is enough even though the map holds no quest 9.
    EXPECT_EQ(MobileQuestContent::Title(quests, 9), "Neuf");
    EXPECT_EQ(MobileQuestContent::Description(quests, 4), std::nullopt);
    // The numbered fallback follows the language too, so this switch comes after the expectations
    // on the English text.
    Language("fr");
    EXPECT_EQ(MobileQuestContent::Title(quests, 4), "Quête 4");
}

TEST_F(MobileQuestContentTest, StepsFollowTheChain) {
    struct Case {
        const char* what;
        MobileQuestContent::QuestMap quests;
        // A chapterEnd of 0 sets no limit. Otherwise the end step itself still belongs to the
        // result: from 1100 with end 1101 the steps are 1100 and 1101, and 1102 is left out.
        std::int32_t first, chapterEnd;
        std::vector<std::int32_t> steps;
    };
    // The loop 1, 2, 3, 1 must end when 1 comes up again, or the walk would never finish. A first
    // step of 0 gives no steps even when the map holds a quest 0.
    const Case cases[] = {
        {"to the end", Chain({{1100, 1101}, {1101, 1102}, {1102, 0}}), 1100, 0, {1100, 1101, 1102}},
        {"stops after the chapter's end", Chain({{1100, 1101}, {1101, 1102}, {1102, 0}}), 1100, 1101, {1100, 1101}},
        {"a loop stops at the first repeated step", Chain({{1, 2}, {2, 3}, {3, 1}}), 1, 0, {1, 2, 3}},
        {"a step pointing at itself", Chain({{1, 1}}), 1, 0, {1}},
        {"an unknown next step", Chain({{1, 5}}), 1, 0, {1}},
        {"a negative next step ends it", Chain({{1, -4}}), 1, 0, {1}},
        {"an unknown first step", Chain({{1, 0}}), 2, 0, {}},
        {"no first step", Chain({{0, 1}, {1, 0}}), 0, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MobileQuestContent::Steps(c.quests, c.first, c.chapterEnd), c.steps) << c.what;
    }
}

TEST_F(MobileQuestContentTest, RewardLinesByKindNeverReadPastTheData) {
    Write("Quorvel/Items/catalog.json", R"({"items": [{"vnum": 1, "name": "Sword"}, {"vnum": 2, "name": "Bow"},
        {"vnum": 3, "name": "Wand"}, {"vnum": 4, "name": "Club"}, {"vnum": 41, "name": "Necklace"}]})");
    struct Case {
        const char* what;
        MobileQuestContent::Reward reward;
        std::int32_t playerClass;
        std::vector<Line> lines;
    };
    // Kind 14 holds four items and then a count: class 2 with {1, 2, 3, 4, 2} takes the second
    // item, two of it. Kind 7 lists every positive item with the fifth value as count, so {41, 0,
    // -3, 1, 3} gives items 41 and 1, three each. With fewer than five values both kinds give no
    // line. Counts and levels below 1 are shown as 1.
    const Case cases[] = {
        {"the class's item", {1, 14, {1, 2, 3, 4, 2}}, 2, {{2, "Bow", 2, 0}}},
        {"class 0 takes the fourth", {1, 14, {1, 2, 3, 4, 0}}, 0, {{4, "Club", 1, 0}}},
        {"a class beyond three takes the fourth", {1, 14, {1, 2, 3, 4, 1}}, 5, {{4, "Club", 1, 0}}},
        {"no item for the class", {1, 14, {1, 0, 3, 4, 1}}, 2, {}},
        {"possible items",
         {1, 7, {41, 0, -3, 1, 3}},
         1,
         {{41, "Necklace (possible reward)", 3, 0}, {1, "Sword (possible reward)", 3, 0}}},
        {"items, one each", {1, 8, {1, 2}}, 1, {{1, "Sword", 1, 0}, {2, "Bow", 1, 0}}},
        {"items beyond the fourth are not read",
         {1, 8, {1, 2, 3, 4, 41}},
         1,
         {{1, "Sword", 1, 0}, {2, "Bow", 1, 0}, {3, "Wand", 1, 0}, {4, "Club", 1, 0}}},
        {"an unknown item keeps its number", {1, 8, {77}}, 1, {{77, "Item 77", 1, 0}}},
        {"levels", {1, 17, {3}}, 1, {{0, "Level", 3, 1089}}},
        {"levels of kind 18", {1, 18, {0}}, 1, {{0, "Level", 1, 1089}}},
        {"job levels", {1, 19, {-5, 9}}, 1, {{0, "Job level", 1, 1090}}},
        {"a class item list too short", {1, 14, {1, 2, 3, 4}}, 1, {}},
        {"a possible item list too short", {1, 7, {41, 1}}, 1, {}},
        {"no level given", {1, 17, {}}, 1, {}},
        {"no items", {1, 8, {}}, 1, {}},
        {"another kind", {1, 9, {1, 2, 3, 4, 5}}, 1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MobileQuestContent::Lines(c.reward, c.playerClass), c.lines) << c.what;
    }
}

}  // namespace
}  // namespace quorvel
