/*
 * Checks that accessories and other players reach the client's world through the real packet path.
 * The fixture places a character on a generated map and enters the world through the lobby page.
 * Each test then changes the server's state and ticks one keep-alive interval, so that the reply
 * brings the change to the client.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LobbyLoopback.h"
#include "mapgen/MapGenerator.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr std::int32_t Field = 1;

// What others wear and do, against the stand-in over loopback TLS: its commands give the character wings and an
// armour grade and show a world effect on it, and a second character on the map comes and goes through a portal.
class AccessoriesRoadTest : public LobbyLoopback {
protected:
    AccessoriesRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    void SetUp() override {
        LobbyLoopback::SetUp();
        player = MakeCharacter("Aria");
        const mapgen::GeneratedMap field = mapgen::GenerateMap(Field);
        // The placement must precede the press, because entering the world uses the position the
        // server holds.
        lobby.World().Place(player, Field, field.spawnX, field.spawnY);
        Press("Enter world");
        // Avatar() dereferences the world and its avatar without a check, so no test body may run
        // before the world is loaded.
        Await([this] { return App().worldLoaded; }, "the world entry");
    }
    // A stand-in command, delivered with the reply to the keep-alive.
    void Command(const std::string& line) {
        lobby.Command(line);
        Tick(MobileApp::KeepaliveSeconds);
    }
    MobileSceneActor& Avatar() { return *App().world->avatar; }

    std::int32_t player = 0;
};

TEST_F(AccessoriesRoadTest, CommandsGiveWingsArmourAndWorldEffects) {
    Command("wings 12");
    // The effect id is set as soon as the packet is handled, while the model arrives later; hence
    // the wait before ShownWings is checked.
    EXPECT_EQ(Avatar().WingEffectId, 1206) << "the specialist form with wings of upgrade 12";
    Await([this] { return Avatar().WingVisual() != nullptr; }, "the wings' model");
    EXPECT_EQ(Avatar().ShownWings(), 1206);

    Command("armor 3 5");
    EXPECT_EQ(Avatar().ArmorEffect(), 3028);
    Await([this] { return Avatar().ArmorVisual() != nullptr; }, "the armour's effect");
    EXPECT_EQ(Avatar().ShownArmorEffect(), 3028);

    Command("effect 5001");
    const auto shown = [this] {
        const auto& effects = App().world->worldEffects;
        return std::any_of(effects.begin(), effects.end(), [this](const MobileWorld::WorldEffect& e) {
            // Type, owner and id must match in one entry, so an effect on someone else does not
            // pass.
            return e.Type == 1 && e.Owner == player && e.Id == 5001;
        });
    };
    EXPECT_TRUE(shown()) << "the effect on the character";
    EXPECT_TRUE(App().game);
}

TEST_F(AccessoriesRoadTest, ACharacterLeavingThroughAPortalGoesFromTheOldMap) {
    const auto& portals = lobby.Portals().Portals();
    const auto portal = std::find_if(portals.begin(), portals.end(), [](const auto& p) { return p.mapId == Field; });
    // The portal is dereferenced below, so the test has to stop here if the map has none.
    ASSERT_NE(portal, portals.end());
    // The offset keeps the second character's id apart from the player's.
    const std::int32_t other = player + 100;
    testserver::LobbyCharacterRecord bram;
    bram.name = "Bram";
    // One cell beside the portal, from where the travel request below is answered.
    lobby.World().Place(other, Field, portal->x - 1, portal->y);
    ASSERT_FALSE(lobby.World().Enter(bram, other).empty());

    Tick(MobileApp::KeepaliveSeconds);
    ASSERT_NE(App().world->PlayerActor(other), nullptr) << "Bram arrives";

    ASSERT_FALSE(lobby.Portals().Answer(lobby.World(), other, "preq").empty()) << "Bram travels";
    Tick(MobileApp::KeepaliveSeconds);
    EXPECT_EQ(App().world->PlayerActor(other), nullptr) << "and is gone here";
    EXPECT_TRUE(App().game);
    // Tells travelling from merely vanishing: the server must now hold the character on the
    // portal's destination map.
    EXPECT_EQ(lobby.World().Find(1, other)->mapId, portal->destination);
}

}  // namespace
}  // namespace quorvel
