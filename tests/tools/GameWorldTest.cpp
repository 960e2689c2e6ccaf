#include "testserver/GameWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/MobileApp.h"
#include "catalogs/NpcData.h"
#include "platform/ui/controls/Label.h"
#include "play/HudLayers.h"
#include "play/TargetHud.h"
#include "support/HeadlessApp.h"
#include "testserver/LobbyCharacterRecord.h"

namespace quorvel::testserver {
namespace {

// Another character's spawn, read by the client as it reads a server's: its level reaches the target table (the
// Players tab) and no family is made up for its nameplate.
TEST(GameWorldTest, AnotherCharactersSpawnCarriesItsLevelAndNoFamily) {
    HeadlessApp headless;
    RecordingConnection& connection = headless.EnterWorld(77);
    LobbyCharacterRecord bram;
    bram.name = "Bram";
    bram.level = 7;
    WorldActor actor;
    actor.type = 1;
    actor.id = 500;
    actor.name = bram.name;
    actor.x = HeadlessApp::EntryCell.x + 1;
    actor.y = HeadlessApp::EntryCell.y;
    connection.Receive(GameWorld::SpawnPacket(actor, &bram));
    headless.Step();

    const auto& entities = headless.App().targetHud->targetEntities;
    ASSERT_TRUE(entities.contains({1, 500}));
    EXPECT_EQ(entities.at({1, 500})->Level, 7);
    const WorldNameplate& plate = *headless.App().hudLayers->worldNameplates.at({1, 500});
    EXPECT_EQ(plate.Name, "Bram");
    EXPECT_FALSE(plate.FamilyName.has_value());
    EXPECT_EQ(plate.Family->IsDisplayed() ? plate.Family->Text() : "", "");
}

// An NPC is named by the look it wears unless it has a name of its own: the village's guard, in the Warden's
// look, is the Guard to the player, while the Warden and the Innkeeper keep their looks' (localized) names.
TEST(GameWorldTest, AnNpcInAnotherNpcsLookIsShownByItsOwnName) {
    HeadlessApp headless;
    RecordingConnection& connection = headless.EnterWorld(77);
    struct Case {
        std::int32_t id;
        std::int32_t look;
        const char* name;
    };
    const Case cases[] = {{101, 301, "Warden"}, {203, 301, "Guard"}, {201, 302, "Innkeeper"}};
    for (const Case& c : cases) {
        WorldActor npc;
        npc.type = 2;
        npc.id = c.id;
        npc.appearance = c.look;
        npc.name = c.name;
        npc.x = HeadlessApp::EntryCell.x + 2;
        npc.y = HeadlessApp::EntryCell.y;
        connection.Receive(GameWorld::SpawnPacket(npc));
    }
    headless.Step();
    const auto& entities = headless.App().targetHud->targetEntities;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(entities.contains({2, c.id}));
        EXPECT_EQ(entities.at({2, c.id})->Name, c.name);
    }
}

// Every NPC of the stand-in's world speaks a conversation of its own, titled with its own name.
TEST(GameWorldTest, EveryNpcHasAConversationOfItsOwn) {
    const GameWorld world;
    std::set<std::int32_t> dialogs;
    for (const std::int32_t map : mapgen::MapIds()) {
        for (const WorldActor& npc : world.Actors(map)) {
            if (npc.type != 2) continue;
            SCOPED_TRACE(npc.name);
            EXPECT_TRUE(dialogs.insert(npc.dialog).second) << "another NPC's conversation " << npc.dialog;
            const auto scripts = catalogs::NpcScripts();
            const auto script = std::ranges::find(scripts, npc.dialog, &catalogs::NpcScriptData::dialog);
            ASSERT_NE(script, scripts.end()) << "no conversation";
            EXPECT_TRUE(std::string(script->english).starts_with("t " + npc.name + "\n"));
        }
    }
}

// A character that levelled up in the world is shown at its new level to one who comes onto its map later.
TEST(GameWorldTest, ALevelReachedInTheWorldReachesLaterSpawns) {
    GameWorld world;
    LobbyCharacterRecord aria;
    aria.name = "Aria";
    LobbyCharacterRecord bram;
    bram.name = "Bram";
    world.Enter(bram, 2);
    world.SetLevel(2, 9);
    const std::vector<std::string> entry = world.Enter(aria, 1);
    const auto spawn =
        std::ranges::find_if(entry, [](const std::string& line) { return line.starts_with("in 1 Bram "); });
    ASSERT_NE(spawn, entry.end());
    EXPECT_TRUE(spawn->ends_with(" 9")) << *spawn;
}

}  // namespace
}  // namespace quorvel::testserver
