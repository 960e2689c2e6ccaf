#include "testserver/GameStatus.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
    EXPECT_EQ(status.Enter(aria, Player), (Packets{"lev 7 120 1 45 300 300 0 0", "stat 820 1000 360 500 0 0"}));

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
    for (const auto& [packet, answer] : turns) {
        SCOPED_TRACE(packet);
        EXPECT_EQ(status.Answer(Player, packet), answer);
    }

    // A change waits for the character's connection; vitals stay within their maximum.
    status.SetVitals(Player, 1500, -20);
    status.SetVitals(Player, 300, 250);
    EXPECT_EQ(status.TakeChanges(Player), (Packets{"stat 1000 1000 0 500 0 0", "stat 300 1000 250 500 0 0"}));
    EXPECT_EQ(status.TakeChanges(Player), Packets{});
    aria.level = 30;
    EXPECT_EQ(status.Enter(aria, Player).at(1), "stat 300 1000 250 500 0 0") << "kept for the next entry";
    EXPECT_EQ(status.Of(Player)->level, 7) << "the server's level, not the lobby's";
}

}  // namespace
}  // namespace quorvel::testserver
