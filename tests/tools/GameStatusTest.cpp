/*
 * Checks how the test server keeps a character's level, experience and vitals and how it reports
 * changes to them. Enter returns the state as packets at once, Answer replies to a request
 * directly, while changes made through SetVitals, Hurt, Recover and Gain are queued until
 * TakeChanges collects them. Each test keeps one GameStatus throughout, so its expected values
 * build on the calls before.
 */
#include "testserver/GameStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testserver/GameInventory.h"

namespace quorvel::testserver {
namespace {

using Packets = std::vector<std::string>;

constexpr std::int32_t Player = 1001;

TEST(GameStatusTest, EntrySendsTheKeptStateAndRequestsAreAnsweredInTurn) {
    GameStatus status;
    LobbyCharacterRecord aria;
    aria.level = 7;
    aria.classId = 2;
    EXPECT_EQ(status.Answer(Player, "sl 0"), Packets{}) << "not in the world yet";
    EXPECT_EQ(status.Enter(aria, Player), (Packets{"lev 7 120 1 45 2100 300 0 0", "stat 820 1000 360 500 0 0"}));

    // Each request, in order, and the server's answer to it.
    const std::pair<const char*, Packets> turns[] = {
        {"#sl^1", {}},
        {"sl 0", {"delay 5000 3 #sl^1"}},
        {"sl 0", {"msgi 0 SP_REWEAR_WAIT 0"}},
        {"#sl^1", {"c_mode 1 1001 3 0"}},
        {"#sl^1", {}},
        {"sl 0", {"c_mode 1 1001 0 0", "spcd 10000"}},
        {"rest 1 1 1001", {"rest 1 1001 1"}},
        {"rest 1 1 1002", {}},
        {"rest 1 1 1001", {"rest 1 1001 0"}},
        {"walk 1 2 0 10", {}},
    };
    // A confirmation #sl^1 counts once, and only after a sl 0 that was answered with a delay: sent
    // first, or sent again, it gets nothing. A sl 0 while that delay is pending gets the wait
    // message, and one after the change takes it back. The second rest request toggles the first
    // one off.
    for (const auto& [packet, answer] : turns) {
        SCOPED_TRACE(packet);
        EXPECT_EQ(status.Answer(Player, packet), answer);
    }

    // A change waits for the character's connection; vitals stay within their maximum.
    status.SetVitals(Player, 1500, -20);
    // Each call queues its own stat line instead of replacing the one before, so two are
    // collected. In the first, 1500 is cut to 1000 and -20 is raised to 0.
    status.SetVitals(Player, 300, 250);
    EXPECT_EQ(status.TakeChanges(Player), (Packets{"stat 1000 1000 0 500 0 0", "stat 300 1000 250 500 0 0"}));
    EXPECT_EQ(status.TakeChanges(Player), Packets{});
    aria.level = 30;
    EXPECT_EQ(status.Enter(aria, Player).at(1), "stat 300 1000 250 500 0 0") << "kept for the next entry";
    EXPECT_EQ(status.Of(Player)->level, 7) << "the server's level, not the lobby's";
}

TEST(GameStatusTest, HitsHealsAndFoodMoveTheVitalsWithinTheirBounds) {
    // No Enter comes first: Hurt works on the starting vitals of 820 of 1000 and 360 of 500, so
    // the first hit of 300 leaves 520.
    GameStatus status;
    struct Case {
        const char* what;
        std::function<void()> change;
        const char* stat;
    };
    // The cases run in order on the same vitals. The hit of 5000 stops at 1 instead of 0, and
    // bread then adds 100 to that, giving 101.
    const Case cases[] = {
        {"a hit", [&] { status.Hurt(Player, 300); }, "stat 520 1000 360 500 0 0"},
        {"a healing potion",
         [&] { status.Recover(Player, GameStatus::RestoredBy(GameInventory::HealingPotion).hp, 0); },
         "stat 820 1000 360 500 0 0"},
        {"a hit no one survives", [&] { status.Hurt(Player, 5000); }, "stat 1 1000 360 500 0 0"},
        {"a mana potion", [&] { status.Recover(Player, 0, GameStatus::RestoredBy(GameInventory::ManaPotion).mp); },
         "stat 1 1000 500 500 0 0"},
        {"bread", [&] { status.Recover(Player, GameStatus::RestoredBy(GameInventory::Bread).hp, 0); },
         "stat 101 1000 500 500 0 0"},
        {"a heal beyond the maximum", [&] { status.Recover(Player, 2000, 0); }, "stat 1000 1000 500 500 0 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(status.TakeChanges(Player), Packets{c.stat});
    }
    EXPECT_EQ(GameStatus::RestoredBy(GameInventory::Sword).hp + GameStatus::RestoredBy(GameInventory::Sword).mp, 0);
}

TEST(GameStatusTest, ExperienceRaisesTheLevelWhichFillsTheVitals) {
    GameStatus status;
    LobbyCharacterRecord aria;
    status.Enter(aria, Player);
    status.Hurt(Player, 400);
    // Collects the stat line queued by the hit, so that the first case sees just the lines of its
    // own gain.
    status.TakeChanges(Player);
    struct Case {
        std::int32_t xp, jobXp;
        std::int32_t level;
        Packets told;
    };
    // Experience starts at 120 of 300: gains of 40, 100 and 40 make exactly 300, which is level 2
    // with 0 left over. The 1400 then pays the 600 for level 3 and leaves 800. Job experience runs
    // alongside, 45 + 20 + 235 = 300. A stat line follows just when a level is gained, and a gain
    // of nothing still sends the lev line.
    const Case cases[] = {
        {40, 20, 1, {"lev 1 160 1 65 300 300 0 0"}},
        {100, 0, 1, {"lev 1 260 1 65 300 300 0 0"}},
        {40, 235, 2, {"lev 2 0 2 0 600 600 0 0", "stat 1000 1000 500 500 0 0"}},
        {1400, 0, 3, {"lev 3 800 2 0 900 600 0 0", "stat 1000 1000 500 500 0 0"}},
        {0, 0, 3, {"lev 3 800 2 0 900 600 0 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.told.front());
        EXPECT_EQ(status.Gain(Player, c.xp, c.jobXp), c.level);
        EXPECT_EQ(status.TakeChanges(Player), c.told);
    }
}

}  // namespace
}  // namespace quorvel::testserver
