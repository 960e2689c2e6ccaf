#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/GamePacket.h"
#include "testserver/GameChat.h"
#include "testserver/GameWorld.h"

namespace quorvel::testserver {
namespace {

constexpr std::int32_t Player = 1001;

// What the NPCs of these actors say to one listener over many turns, by NPC id.
std::map<std::int32_t, std::set<std::string>> Heard(const std::vector<WorldActor>& actors) {
    GameChat chat;
    std::map<std::int32_t, std::set<std::string>> heard;
    for (double now = 0; now < 4000; now += GameChat::ChatterSeconds) {
        for (const std::string& line : chat.Chatter(Player, actors, now)) {
            const GamePacket spoken(line);
            EXPECT_TRUE(spoken.Is("spk")) << line;
            heard[spoken.Int(2)].insert(spoken.Join(5));
        }
    }
    return heard;
}

WorldActor Npc(std::int32_t id, std::string name) {
    WorldActor actor;
    actor.type = 2;
    actor.id = id;
    actor.name = std::move(name);
    return actor;
}

// Each NPC says its own lines, all of them in time; the village's NPCs never say the Warden's.
TEST(GameChatTest, EachNpcSaysItsOwnLines) {
    const auto village = Heard({Npc(201, "Innkeeper"), Npc(202, "Smith"), Npc(203, "Guard")});
    const auto field = Heard({Npc(101, "Warden")});
    ASSERT_EQ(village.size(), 3u);
    ASSERT_EQ(field.size(), 1u);
    const std::set<std::string>& warden = field.at(101);
    EXPECT_EQ(warden.size(), 2u);
    EXPECT_TRUE(warden.contains("Fair winds, traveller."));
    std::set<std::string> all = warden;
    for (const auto& [npc, lines] : village) {
        EXPECT_EQ(lines.size(), 2u) << npc;
        for (const std::string& line : lines) EXPECT_TRUE(all.insert(line).second) << npc << " repeats: " << line;
    }
}

// An NPC without lines of its own keeps quiet, and a map of only such NPCs hears nothing.
TEST(GameChatTest, AnNpcWithoutLinesKeepsQuiet) {
    WorldActor monster = Npc(2001, "Meadow^Slime");
    monster.type = 3;
    const auto heard = Heard({Npc(9301, "Keeper"), monster, Npc(101, "Warden")});
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_TRUE(heard.contains(101));
    EXPECT_TRUE(Heard({Npc(9301, "Keeper")}).empty());
}

}  // namespace
}  // namespace quorvel::testserver
