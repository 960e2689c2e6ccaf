#include <gtest/gtest.h>

#include <string>

#include "LobbyLoopback.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/MobileMapViews.h"
#include "testserver/GameMaps.h"

namespace quorvel {
namespace {

using testserver::GameMaps;

// The map views against the stand-in over loopback TLS: the world map streams our two maps with their roads and
// the teleport, and a party ping tapped on the minimap comes back from the server with the party member's answer.
class MapViewsRoadTest : public LobbyLoopback {
protected:
    MapViewsRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }

    MobileMapViews& Views() { return *App().mapViews; }
    void EnterField() {
        MakeCharacter("Aria");
        Press("Enter world");
        // Views() dereferences the pointer, so mapViews is tested first: it may still be null in
        // the frames before the views exist.
        Await([this] { return App().mapViews && Views().minimapImage; }, "the minimap");
    }
};

TEST_F(MapViewsRoadTest, TheWorldMapShowsOurMapsAndTheirRoads) {
    EnterField();
    EXPECT_EQ(Views().minimapName->Text(), "Greenhill Field");
    Tap(*Views().minimapName);
    Await([this] { return Views().haveLayout && Views().travelUnlocked; }, "the world map's layout");
    EXPECT_TRUE(Received("wmap_open"));
    EXPECT_EQ(Views().layout.size(), GameMaps::Tiles.size());
    EXPECT_EQ(Views().roads.size(), GameMaps::Roads.size());
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(Views().worldWarps.size(), 1u);
    EXPECT_EQ(Views().worldWarps[0].Gold, GameMaps::TeleportGold);
    EXPECT_EQ(Views().discovered, (std::set<std::int32_t>{1, 2}));
    EXPECT_TRUE(Views().worldTiles.contains(1) && Views().worldTiles.contains(2));
    EXPECT_EQ(Views().worldStatus->Text(), "Tap a discovered area.");

    Views().CloseWorld();
    AwaitNetwork();
    EXPECT_TRUE(Received("wmap_close"));
    EXPECT_TRUE(Views().members.empty());
}

TEST_F(MapViewsRoadTest, APingTappedOnTheMinimapComesBackWithThePartysAnswer) {
    EnterField();
    App().panel->Update(Headless().Now());
    ASSERT_TRUE(Views().ArmPartyPing(1, [] { return true; }));
    Tap(*Views().minimapImage);
    Await([this] { return Views().minimapPings.size() == 2; }, "the ping and the party's answer");
    EXPECT_TRUE(Received("party_ping 1 48 48 1"));
    // Collected into a set so that neither the ids nor the order of arrival of the two pings
    // matters.
    std::set<std::string> senders;
    for (const auto& [id, ping] : Views().minimapPings) senders.insert(ping.sender);
    EXPECT_EQ(senders, (std::set<std::string>{"Aria", "Brin Oakheart"}));
    EXPECT_TRUE(Views().pingLayer);
}

}  // namespace
}  // namespace quorvel
