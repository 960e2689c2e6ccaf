/*
 * Plays attack requests against the test server's world and checks both the packets answered and
 * the state left behind. The fixture puts one character beside a slime, and each test sends "u_s"
 * lines with a slot, a target type and a target id. Hit points are read from the world's status,
 * where changes pile up until they are taken, as felled monsters do in the world itself. Expected
 * numbers therefore depend on the attacks made earlier in the same test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using Packets = std::vector<std::string>;
constexpr std::int32_t Player = 1001;
constexpr std::int32_t Map = 1;
constexpr std::int32_t Slime = 2001;

// A character standing next to the first slime of the field; the clock stands, so nothing wanders.
class GameCombatTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.SetClock(&clock);
        const auto slime = world.Find(3, Slime);
        ASSERT_TRUE(slime);
        home = *slime;
        // Asks for the cell right of the slime, or an open one near it, so that the blade reaches
        // without walking.
        const auto [x, y] = world.NearestOpen(Map, home.x + 1, home.y);
        world.Place(Player, Map, x, y);
        LobbyCharacterRecord character;
        character.name = "Aria";
        entry = world.Enter(character, Player);
    }

    // Declared before the world, which keeps a pointer to it, so the clock is destroyed after the
    // world.
    ManualClock clock{100};
    GameWorld world;
    WorldActor home;
    Packets entry;
};

TEST_F(GameCombatTest, EntryEndsWithTheSkillListAndEverySlotCastsItsSkill) {
    ASSERT_FALSE(entry.empty());
    EXPECT_EQ(entry.back(), "ski 1 2 3 4 7 6 100 200 87 5");
    struct Case {
        std::int32_t slot;
        std::string cast;  // the skill and cooldown of the character's "su"
    };
    const Case cases[] = {{0, "1 8"}, {1, "2 15"}, {2, "3 60"}, {5, "6 40"}};
    for (const Case& c : cases) {
        const Packets answer = world.Attack(Player, Text::Format("u_s {0} 3 {1}", c.slot, Slime));
        ASSERT_GE(answer.size(), 2u) << c.slot;
        // The "ct" line carries the skill alone, so the cooldown is cut off at the space: "2 15"
        // gives "2".
        EXPECT_EQ(answer[0], Text::Format("ct 1 {0} 3 {1} 0 0 {2}", Player, Slime, c.cast.substr(0, c.cast.find(' '))));
        EXPECT_THAT(answer[1], StartsWith(Text::Format("su 1 {0} 3 {1} {2} ", Player, Slime, c.cast))) << c.slot;
        // Once the slime is gone, a further cast would be answered by a single "cancel" line and
        // fail the size check above.
        if (!world.Find(3, Slime)) break;  // fallen: the rest is for another day
    }
    EXPECT_TRUE(world.Attack(Player, Text::Format("u_s 9 3 {0}", Slime)).empty()) << "no skill on that slot";
    // A request without a target id gets no answer at all, unlike one for an absent monster, which
    // is cancelled.
    EXPECT_TRUE(world.Attack(Player, "u_s 0 3").empty());
}

TEST_F(GameCombatTest, AMonsterGoneOrTooFarIsCancelled) {
    EXPECT_THAT(world.Attack(Player, "u_s 0 3 999"), ElementsAre("cancel 0 3 999"));
    // The boar stands far from the slime; the bow's 6 cells and a step of slack may still reach what the blade
    // cannot.
    const auto boar = world.Find(3, 2003);
    ASSERT_TRUE(boar);
    const auto you = world.Find(1, Player);
    // Distance is the larger of the two axis differences, so a diagonal step counts as one: 5
    // across and 3 down make 5.
    const std::int32_t distance = std::max(std::abs(boar->x - you->x), std::abs(boar->y - you->y));
    ASSERT_GT(distance, 2);
    EXPECT_THAT(world.Attack(Player, "u_s 0 3 2003"), ElementsAre("cancel 0 3 2003"));
    // A cancelled attack answers one line and a cast at least two, so the size tells which
    // happened. The bow's limit of 7 is its 6 cells plus the one of slack.
    EXPECT_EQ(world.Attack(Player, "u_s 1 3 2003").size() > 1, distance <= 7);
}

TEST_F(GameCombatTest, GuardsAndHealsOnACharacterHurtNobodyAndTheHealRestoresItsHitPoints) {
    world.Status().Hurt(Player, 500);
    // Takes the change made by the hurt out of the queue, so that the check at the end sees only
    // what the two skills cause.
    world.Status().TakeChanges(Player);
    struct Case {
        std::int32_t slot;
        std::int32_t skill;
        std::int32_t cooldown;
        Packets after;  // what follows the harmless "su"
        std::int32_t hp;
    };
    // The character starts at 820 hit points, so 320 are left after the hurt. The guard keeps them
    // there and adds no line; the heal adds an "rc" line and its amount.
    const Case cases[] = {
        {3, 4, 120, {}, 320},
        {4, 7, 90, {Text::Format("rc 1 {0} {1}", Player, GameWorld::HealAmount)}, 320 + GameWorld::HealAmount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        const Packets answer = world.Attack(Player, Text::Format("u_s {0} 1 {1}", c.slot, Player));
        ASSERT_EQ(answer.size(), 2 + c.after.size());
        EXPECT_EQ(answer[0], Text::Format("ct 1 {0} 1 {0} 0 0 {1}", Player, c.skill));
        EXPECT_THAT(answer[1], StartsWith(Text::Format("su 1 {0} 1 {0} {1} {2} ", Player, c.skill, c.cooldown)));
        EXPECT_EQ(Text::SplitFields(answer[1])[13], "0") << "no amount";
        EXPECT_EQ(Packets(answer.begin() + 2, answer.end()), c.after);
        EXPECT_EQ(world.Status().Of(Player)->hp, c.hp);
    }
    // One line only: the guard changed no hit points and so reported nothing.
    EXPECT_EQ(world.Status().TakeChanges(Player),
              Packets{Text::Format("stat {0} 1000 360 500 0 0", 320 + GameWorld::HealAmount)});
    // An unknown character as the target is met with silence, not with a "cancel".
    EXPECT_TRUE(world.Attack(Player, "u_s 4 1 4242").empty()) << "nobody of that id here";
}

TEST_F(GameCombatTest, StrikesBackLowerTheKeptHitPointsAndFelledMonstersAreTold) {
    // The slime falls to the third attack (34, 43, 52 of its 100 hit points); before, it strikes back 11, then 12.
    struct Case {
        std::int32_t back;  // the slime's strike back, 0 once it fell
        std::int32_t hp;    // the character's hit points after the attack
    };
    // From 820, the strikes leave 820 - 11 = 809 and 809 - 12 = 797. The slime has 100 - 34 - 43 =
    // 23 left by then, so the third attack's 52 fells it.
    const Case cases[] = {{11, 809}, {12, 797}, {0, 797}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        const Packets answer = world.Attack(Player, Text::Format("u_s 0 3 {0}", Slime));
        EXPECT_EQ(world.Status().Of(Player)->hp, c.hp);
        if (c.back == 0) {
            EXPECT_EQ(answer.size(), 2u) << "a fallen monster strikes nothing";
            continue;
        }
        ASSERT_EQ(answer.size(), 4u);
        const auto strike = Text::SplitFields(answer[3]);
        // Whole-number division drops the rest: 809 of 1000 is told as 80, and 797 as 79.
        EXPECT_EQ(strike[12], std::to_string(c.hp * 100 / 1000)) << "the character's share of its hit points";
        EXPECT_EQ(strike[13], std::to_string(c.back));
        EXPECT_TRUE(world.TakeFelled(Player).empty()) << "still standing";
    }
    // Two changes for three attacks, in the order they happened, since the last one drew no strike
    // back.
    EXPECT_EQ(world.Status().TakeChanges(Player), (Packets{"stat 809 1000 360 500 0 0", "stat 797 1000 360 500 0 0"}));
    // Taking the list also empties it, so the result is kept here for the checks that follow.
    const std::vector<WorldActor> felled = world.TakeFelled(Player);
    ASSERT_EQ(felled.size(), 1u);
    EXPECT_EQ(felled[0].id, Slime);
    EXPECT_EQ(felled[0].appearance, 1) << "a Meadow Slime";
    EXPECT_EQ(std::pair(felled[0].x, felled[0].y), std::pair(home.x, home.y)) << "where it fell";
    EXPECT_TRUE(world.TakeFelled(Player).empty()) << "told once";
}

}  // namespace
}  // namespace quorvel::testserver
