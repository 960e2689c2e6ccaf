/*
 * Walks a player through the Warden's chain of quests, 1100 to 1103, by the packets a client sends
 * and by counted kills and pickups. GameQuests keeps the held step and its progress for each
 * player, and Answer, SetProgress, CountKill and CountPickup all work on that state. Completing a
 * step hands out the next one at once, until the last ends the chain. In a qsti line the second
 * number is the quest, and the last two are the progress and the count needed. Teleports by an NPC
 * go through the same Answer but also need the player's place in the world.
 */
#include "testserver/GameQuests.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testserver/GameInventory.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

using Lines = std::vector<std::string>;

constexpr std::int32_t Player = 1001;

TEST(GameQuests, TheWardenGivesTheChainAndActionsWalkIt) {
    GameWorld world;
    LobbyCharacterRecord character;
    character.name = "Aria";
    world.Enter(character, Player);
    GameQuests quests;
    // Each entry starts with the quest, its gold, its xp and its job xp, the same figures RewardOf
    // gives: 1101 brings 250, 400 and 100.
    const std::string rewards = "qstqty 1100.100.50.0.0 1101.250.400.100.5 1102.0.600.150.10 1103.1000.1500.300.20";
    struct Case {
        const char* packet;
        Lines answer;
    };
    // One conversation in order, each answer resting on the state the line before left. Asking the
    // Warden again while the quest is held says nothing. Step 1100 has no count, so it completes
    // at once, while 1101 stands at 0 of 5 and is refused. Giving up needs the slot that holds the
    // quest, 1, and empties it.
    const Case cases[] = {
        {"qt 1 1100", {"qop complete failed quest_not_active"}},
        {"npc_req 2 102", {}},
        {"npc_req 2 101", {"qstlist 1.1100.0.0.0.0", rewards}},
        {"npc_req 2 101", {}},
        {"qt 1 1100", {"qop complete completed x", "qsti 1.1101.0.0.0.5"}},
        {"qt 1 1101", {"qop complete failed objectives_incomplete"}},
        {"qt_abt 2", {"qop abandon failed quest_not_active"}},
        {"qt_abt 1", {"qop abandon completed x", "qsti 1.0.0.0.0.0"}},
        {"walk 1 2 0 10", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packet);
        EXPECT_EQ(quests.Answer(world, Player, c.packet), c.answer);
    }
    EXPECT_TRUE(quests.Of(Player).empty());
    EXPECT_TRUE(quests.SetProgress(Player, 3).empty());
}

TEST(GameQuests, TheLastStepEndsTheChainAndProgressIsKeptWithinItsCount) {
    GameWorld world;
    GameQuests quests;
    quests.Answer(world, Player, "npc_req 2 101");
    quests.Answer(world, Player, "qt 1 1100");
    // Progress of 9 is cut to the 5 that the step asks for.
    EXPECT_EQ(quests.SetProgress(Player, 9), Lines{"qsti 1.1101.0.0.5.5"});
    EXPECT_EQ(quests.Answer(world, Player, "qt 1 1101"), (Lines{"qop complete completed x", "qsti 1.1102.0.0.0.3"}));
    quests.SetProgress(Player, 3);
    quests.Answer(world, Player, "qt 1 1102");
    // The last step needs no progress, and with none after it the slot is reported empty, with
    // zeros.
    EXPECT_EQ(quests.Answer(world, Player, "qt 1 1103"), (Lines{"qop complete completed x", "qsti 1.0.0.0.0.0"}));
    EXPECT_TRUE(quests.Of(Player).empty());
}

TEST(GameQuests, ACompletedStepNamesItselfAndBringsWhatItAnnounces) {
    GameWorld world;
    GameQuests quests;
    // Stays empty until a step is really completed, so a caller can tell a success from a refusal
    // without reading the answer's text.
    std::optional<std::int32_t> completed;
    quests.Answer(world, Player, "qt 1 1100", &completed);
    EXPECT_FALSE(completed) << "no quest held";
    quests.Answer(world, Player, "npc_req 2 101", &completed);
    quests.Answer(world, Player, "qt 1 1101", &completed);
    EXPECT_FALSE(completed) << "not the held step";
    quests.Answer(world, Player, "qt 1 1100", &completed);
    EXPECT_EQ(completed, 1100);

    using Items = std::vector<std::pair<std::int32_t, std::int32_t>>;
    struct Case {
        std::int32_t quest;
        std::int32_t classId;
        std::int32_t gold, xp, jobXp;
        Items items;
    };
    // The item depends on the class where the quest has one for it, and otherwise falls back to a
    // common one: class 2 gets item 2, class 0 gets item 4. An unknown quest gives an empty
    // reward.
    const Case cases[] = {
        {1100, 0, 100, 50, 0, {{1001, 1}, {1003, 1}}},  // a potion and a bread
        {1101, 0, 250, 400, 100, {{4, 1}}},             // the item of every other class
        {1101, 2, 250, 400, 100, {{2, 1}}},             // the item of class 2
        {1102, 0, 0, 600, 150, {}},                     // possible items only: none for certain
        {9999, 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quest << " class " << c.classId);
        const GameQuests::Reward reward = GameQuests::RewardOf(c.quest, c.classId);
        EXPECT_EQ(reward.gold, c.gold);
        EXPECT_EQ(reward.xp, c.xp);
        EXPECT_EQ(reward.jobXp, c.jobXp);
        EXPECT_EQ(reward.items, c.items);
    }
}

TEST(GameQuests, ObjectivesCountTheirOwnKillsAndPickupsAndEveryEntryTellsTheKeptQuests) {
    GameWorld world;
    GameQuests quests;
    EXPECT_EQ(quests.Enter(Player).front(), "qstlist") << "none yet";
    quests.Answer(world, Player, "npc_req 2 101");
    struct Case {
        const char* what;
        std::function<Lines()> act;
        Lines told;
    };
    // Each helper returns an action that runs later, in the loop. The number is captured by value
    // because the helper's parameter is gone by then, while quests outlives the table.
    const auto kill = [&](std::int32_t monster) {
        return [&quests, monster] { return quests.CountKill(Player, monster); };
    };
    const auto pick = [&](std::int32_t vnum, std::int32_t amount) {
        return [&quests, vnum, amount] { return quests.CountPickup(Player, vnum, amount); };
    };
    const auto complete = [&](const char* packet) {
        return [&world, &quests, packet] { return quests.Answer(world, Player, packet); };
    };
    // The rows run in order on one quest log. Only what the held step asks for is counted: a boar
    // or a jelly does nothing for the slimes, and a slain boar nothing for the tusks. A full count
    // stays silent, and a pickup that passes it is cut: 2 + 4 tusks give 3 of 3.
    const Case cases[] = {
        {"a slime before the slime quest", kill(1), {}},
        {"the greeting done", complete("qt 1 1100"), {"qop complete completed x", "qsti 1.1101.0.0.0.5"}},
        {"a slime", kill(1), {"qsti 1.1101.0.0.1.5"}},
        {"a boar", kill(2), {}},
        {"a jelly picked up", pick(GameInventory::Jelly, 1), {}},
        {"a second slime", kill(1), {"qsti 1.1101.0.0.2.5"}},
        {"a third slime", kill(1), {"qsti 1.1101.0.0.3.5"}},
        {"a fourth slime", kill(1), {"qsti 1.1101.0.0.4.5"}},
        {"the fifth slime", kill(1), {"qsti 1.1101.0.0.5.5"}},
        {"a sixth slime counts no more", kill(1), {}},
        {"the slimes done", complete("qt 1 1101"), {"qop complete completed x", "qsti 1.1102.0.0.0.3"}},
        {"a boar slain is no tusk", kill(2), {}},
        {"two tusks picked up", pick(GameInventory::Tusk, 2), {"qsti 1.1102.0.0.2.3"}},
        {"more tusks than asked", pick(GameInventory::Tusk, 4), {"qsti 1.1102.0.0.3.3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.act(), c.told);
    }
    EXPECT_EQ(quests.Enter(Player).front(), "qstlist 1.1102.0.0.3.3") << "kept for the next entry";
    // The rewards line is the same for a player who holds no quest.
    EXPECT_EQ(quests.Enter(Player).back(), quests.Enter(Player + 1).back()) << "with the rewards";
}

TEST(GameQuests, ATeleportNeedsTheNpcWithinThreeCellsOnTheSameMap) {
    GameWorld world;
    LobbyCharacterRecord character;
    character.name = "Aria";
    world.Enter(character, Player);
    GameQuests quests;
    // Taken as a copy, so it still tells where the Warden stood after the teleport has changed the
    // world.
    const WorldActor warden = *world.Find(2, 101);
    const WorldActor innkeeper = *world.Find(2, 201);
    // The refusals come first because the teleport further down changes the player's map. The
    // player is never placed by hand, so that success also relies on the entry cell being near the
    // Warden.
    EXPECT_TRUE(quests.Answer(world, Player, "n_run 16 2 2 201").empty()) << innkeeper.mapId << " is another map";
    EXPECT_TRUE(quests.Answer(world, Player, "n_run 16 9 2 101").empty()) << "no map 9";
    EXPECT_TRUE(quests.Answer(world, Player, "n_run 15 2 2 101").empty()) << "another service";
    const Lines entry = quests.Answer(world, Player, "n_run 16 2 2 101");
    ASSERT_FALSE(entry.empty()) << "the Warden stands at " << warden.x << "," << warden.y;
    EXPECT_TRUE(entry.front().starts_with("at 1001 2 "));
    EXPECT_EQ(world.Find(1, Player)->mapId, 2);
    // The same NPC that has just served the player is now refused, as the player has moved to map
    // 2 and the Warden has not.
    EXPECT_TRUE(quests.Answer(world, Player, "n_run 16 1 2 101").empty()) << "the Warden is on the field";
}

}  // namespace
}  // namespace quorvel::testserver
