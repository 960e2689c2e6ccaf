#include <gtest/gtest.h>

#include <string>

#include "LobbyLoopback.h"
#include "app/MobileGameWindows.h"
#include "content/MobileInventory.h"
#include "economy/GroundItems.h"
#include "economy/Miniland.h"
#include "mapgen/MapGenerator.h"
#include "platform/core/Text.h"
#include "platform/scene/Camera.h"
#include "platform/ui/Element.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "play/SceneTaps.h"
#include "testserver/GameInventory.h"
#include "testserver/GameMiniland.h"
#include "testserver/GameMinilandFurnishing.h"
#include "world/MobileSceneActor.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr Cell Arrival{testserver::GameMiniland::ArrivalX, testserver::GameMiniland::ArrivalY};

// The miniland and the ground items of the stand-in, whose clock is the app's manual clock: the furniture the
// server places blocks the client's walks as it blocks the server's, and an item dropped on the floor is shown,
// tapped, walked to and picked up through the server's pickup delay.
class MinilandRoadTest : public LobbyLoopback {
protected:
    MinilandRoadTest() { login.entries = {"0:0:0:1.1.Aster"}; }
    // This body runs before the base destructor, so the world drops its pointer to the runner's
    // clock while the fixture's base is still whole.
    ~MinilandRoadTest() override { lobby.World().SetClock(nullptr); }

    // The clock is shared before "Enter world" is pressed, so the world's times are on the app's
    // clock from the entry on. A failed ASSERT here makes gtest skip the test body, so the tests
    // can rely on `player` and on the character standing at Arrival.
    void SetUp() override {
        LobbyLoopback::SetUp();
        player = MakeCharacter();
        lobby.World().SetClock(&Headless().Runner().GetClock());
        Press("Enter world");
        Await([this] { return App().movement->canMove; }, "the world entry");
        ASSERT_TRUE(lobby.EnterMiniland(player));
        Deliver();
        // The fixed pieces, and the bench and the kiln of the character's bag 3.
        Await([this] { return App().world->minilandObjects.size() == testserver::GameMiniland::Pieces().size() + 2; },
              "the miniland's furniture");
        ASSERT_TRUE(App().world->PlayerAtCell(Arrival));
    }

    // What the stand-in queued goes out with its answer to the client's next packet.
    void Deliver() { App().SendGame("0"); }
    // The cell the server holds for the character, as opposed to the client's prediction. When the
    // world does not find the player it returns (-1, -1), which makes a comparison with a real
    // cell fail instead of dereferencing nothing.
    Cell ServerCell() {
        const auto actor = lobby.World().Find(1, player);
        return actor ? Cell{actor->x, actor->y} : Cell{-1, -1};
    }

    std::int32_t player = 0;
};

TEST_F(MinilandRoadTest, FurnitureBlocksWalkingOnBothSides) {
    MobileNavigation& grid = App().world->Navigation();
    for (const auto& piece : testserver::GameMiniland::Pieces()) {
        const MobileWorld::MinilandObject* object = App().world->FindMinilandObject(piece.slot);
        ASSERT_TRUE(object && object->Placed);
        EXPECT_NE(object->View, nullptr) << "our model " << piece.model << " stands on the footprint";
        // A piece's own cell is the corner with the smallest x and the largest y of its footprint:
        // x grows from it and y shrinks. A piece 3 wide and 2 high at (10, 12) covers x 10 to 12
        // and y 11 to 12.
        for (std::int32_t y = piece.y - piece.height + 1; y <= piece.y; ++y) {
            for (std::int32_t x = piece.x; x < piece.x + piece.width; ++x) EXPECT_FALSE(grid.IsWalkable(x, y));
        }
    }
    // The straight diagonal to the far corner runs through the table; the route goes round it.
    const Cell destination{6, 8};
    // Guards the premise of the test: if no furniture covered this cell, a route that avoids the
    // furniture would prove nothing about a detour.
    ASSERT_TRUE(testserver::GameMiniland::Covers(10, 12));
    const std::deque<Cell> route = grid.FindWalkPath(Arrival, destination, 0);
    // An empty route would let the loop below pass without checking a single cell.
    ASSERT_FALSE(route.empty());
    for (const Cell cell : route) {
        EXPECT_FALSE(testserver::GameMiniland::Covers(cell.x, cell.y)) << cell.x << "," << cell.y;
    }

    App().movement->WalkToMapCell(mapgen::MinilandMapId, destination, 0);
    ASSERT_TRUE(App().movement->walkRoute);
    // Both conditions are needed to catch the character at rest: the route can be gone while the
    // last step is still running.
    TickUntil([&] { return !App().movement->walkRoute && App().movement->stepEndsAt == 0; }, 30,
              "the end of the route");
    EXPECT_EQ(ServerCell(), destination) << "every batch of the route was accepted";
    EXPECT_EQ(App().movement->predictedCell, destination);
}

TEST_F(MinilandRoadTest, AnItemDroppedOnTheFloorIsShownTappedAndPickedUp) {
    const std::int32_t vnum = 2001;
    // Two cells from the player, so that the pickup has to start with a walk: one step leads to
    // Arrival.x + 1, next to the item.
    const std::int32_t item = lobby.DropGroundItem(mapgen::MinilandMapId, Arrival.x + 2, Arrival.y, vnum);
    Deliver();
    TickUntil(
        [&] {
            // Looked up with find because the item has no entry until its packet has been read,
            // and then it may not be visible yet.
            const auto found = App().groundItems->groundItems.find(item);
            return found != App().groundItems->groundItems.end() && found->second.Visible;
        },
        10, "the item's marker");
    // This reference lives only as long as the map entry, which the completed pickup removes, so
    // it must not be read after that.
    const GroundItems::GroundItem& marker = App().groundItems->groundItems.at(item);
    EXPECT_EQ(marker.Cell, (Cell{Arrival.x + 2, Arrival.y}));
    EXPECT_EQ(marker.Marker->Name(), Text::Format("ground-item-{0}", item));
    EXPECT_TRUE(marker.Marker->IsDisplayed());

    // The tap lands 10 panel pixels beside the marker's anchor.
    ui::Panel& panel = *App().panel;
    const ui::Vec2 at = panel.PanelToScreen({marker.PanelPoint.x + 10, marker.PanelPoint.y});
    Headless().Runner().Inject([&panel, at] {
        panel.PointerDown({1, 0, at, 0});
        panel.PointerUp({1, 0, at, 0});
    });
    // One frame with no time passing handles the tap, so the destination is checked before the
    // walk gets anywhere.
    Headless().Runner().Step(1, 0.0);
    ASSERT_EQ(App().groundItems->pickupDestination, item);

    // One step to stand next to it, the request, the server's 1 s delay, then the reply the delay named.
    const std::string request = Text::Format("get 1 {0} {1}", player, item);
    TickUntil([&] { return Received(request); }, 10, "the pickup request");
    EXPECT_EQ(App().movement->predictedCell, (Cell{Arrival.x + 1, Arrival.y}));
    ASSERT_TRUE(App().groundItems->groundPickupAction.has_value()) << "the delay came with the request's answer";
    ASSERT_TRUE(App().groundItems->pickupProgress);
    const std::string reply = Text::Format("#get^1^{0}^{1}^1", player, item);
    // Shows that the client holds the reply back until the delay has run; the 2 s limit below
    // leaves room for the 1 s delay.
    EXPECT_FALSE(Received(reply));
    TickUntil([&] { return Received(reply); }, 2, "the reply the delay named");
    // No further wait is needed: each Tick ends with the network settled, so the answer to the
    // reply has been read as well.
    EXPECT_FALSE(App().groundItems->groundItems.contains(item)) << "taken with the reply's answer";
    EXPECT_TRUE(lobby.GroundItems().Items().empty()) << "the server gave it away";

    // The marker flies to the player's head and is gone after 0.28 s.
    ASSERT_EQ(App().groundItems->collectedItems.size(), 1u);
    TickUntil([&] { return App().groundItems->collectedItems.empty(); }, 0.5, "the marker's flight");
    EXPECT_FALSE(App().groundItems->pickupProgress);
}

TEST_F(MinilandRoadTest, APiecePlacedWithTheEditorIsThereAfterLeavingAndComingBack) {
    Miniland& miniland = *App().miniland;
    Await([&] { return miniland.minilandInfoKnown && miniland.minilandOwner; }, "the miniland's information");
    EXPECT_EQ(miniland.minilandPoints, testserver::GameMinilandFurnishing::StartingPoints);
    ASSERT_TRUE(miniland.minilandBar);
    // An unplaced piece has an object too, so it is Placed, not a null pointer, that tells whether
    // the bench stands.
    const MobileWorld::MinilandObject* bench = App().world->FindMinilandObject(0);
    ASSERT_TRUE(bench) << "the bench of bag 3 waits to be placed";
    EXPECT_FALSE(bench->Placed);
    EXPECT_EQ(bench->Vnum, 3001) << "named from bag 3";

    miniland.OpenMiniland();
    ui::Button* place = nullptr;
    for (ui::Button* button : App().gameWindows->Overlay()->QueryAll<ui::Button>()) {
        if (button->Text() == "Place") place = button;
    }
    ASSERT_NE(place, nullptr);
    Headless().Tap(*place);
    ASSERT_EQ(miniland.minilandEdit, Miniland::MinilandEdit::Place);
    EXPECT_EQ(miniland.minilandSelection, 0);
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::None);

    const Cell spot{5, 20};
    Tick();
    MobileWorld& world = *App().world;
    // The cell goes through the camera to a viewport point, and TapScene gets its x and y without
    // the depth, so the tap lands where the cell is drawn.
    const glm::vec3 viewport = world.view->WorldToViewportPoint(world.Position(spot.x, spot.y));
    App().sceneTaps->TapScene(glm::vec2(viewport));
    // Looked up anew in each check instead of through `bench`, so the test does not depend on the
    // object surviving the server's update.
    TickUntil([&] { return App().world->FindMinilandObject(0)->Placed; }, 5, "the bench placed by the server");
    EXPECT_TRUE(Received(Text::Format("addobj 0 {0} {1}", spot.x, spot.y)));
    EXPECT_EQ(App().world->FindMinilandObject(0)->Cell, spot);
    EXPECT_FALSE(App().world->Navigation().IsWalkable(spot.x + 1, spot.y)) << "its footprint blocks walking";
    miniland.CloseMinilandEditor();
    TickUntil([&] { return Received("mledit 0"); }, 2, "the editor's end");

    // Teleport's result is what the client has to be told; Push queues it for the player and
    // Deliver fetches it.
    lobby.Push(player, lobby.World().Teleport(player, 1));
    Deliver();
    TickUntil([&] { return App().journeys->worldMapId == 1; }, 5, "the field");
    // Leaving forgets the miniland's information, so what is seen after the return has come from
    // the server again.
    EXPECT_FALSE(miniland.minilandInfoKnown);
    ASSERT_TRUE(lobby.EnterMiniland(player));
    Deliver();
    TickUntil(
        [&] {
            // The map id is checked along with the bench, which may be missing until the furniture
            // of the new visit has arrived.
            const MobileWorld::MinilandObject* back = App().world->FindMinilandObject(0);
            return App().journeys->worldMapId == mapgen::MinilandMapId && back && back->Placed;
        },
        5, "the bench where it was left");
    EXPECT_EQ(App().world->FindMinilandObject(0)->Cell, spot);
}

TEST_F(MinilandRoadTest, TheKilnIsRepairedAndItsBoxesClaimedThroughItsWindow) {
    using Furnishing = testserver::GameMinilandFurnishing;
    Miniland& miniland = *App().miniland;
    constexpr std::int32_t KilnSlot = 4;
    Await([&] { return miniland.minilandInfoKnown; }, "the miniland's information");
    const MobileWorld::MinilandObject* kiln = App().world->FindMinilandObject(KilnSlot);
    ASSERT_TRUE(kiln && kiln->Placed) << "a building stands from the first visit";
    EXPECT_EQ(kiln->Vnum, testserver::GameInventory::Kiln);
    EXPECT_EQ(kiln->Cell, (Cell{Furnishing::BuildingAnchor.first, Furnishing::BuildingAnchor.second}));
    EXPECT_NE(kiln->View, nullptr) << "our kiln model";
    ASSERT_TRUE(miniland.IsMinilandBuilding(kiln->Vnum)) << "the production list names it";

    // "Use" walks beside the kiln; the server's "mlo_info" opens its window, which asks for the rest.
    miniland.OpenMiniland();
    ui::Button* use = nullptr;
    for (ui::Button* button : App().gameWindows->Overlay()->QueryAll<ui::Button>()) {
        // Other pieces may offer "Use" as well, so the label beside the button decides; a parent
        // without a label is passed over.
        if (button->Text() == "Use" && button->Parent()->Query<ui::Label>() &&
            button->Parent()->Query<ui::Label>()->Text() == "Ember Kiln") {
            use = button;
        }
    }
    ASSERT_NE(use, nullptr);
    Headless().Tap(*use);
    // Waits for the durability and the boxes both, since the window asks for its contents after it
    // has opened. The 20 s also cover the walk to the kiln.
    TickUntil([&] { return miniland.minilandMaxDurability > 0 && miniland.minilandBoxes[0] > 0; }, 20,
              "the kiln's window");
    EXPECT_EQ(App().gameWindows->Panel(), GameMenuPanel::MinilandBuilding);
    EXPECT_EQ(miniland.minilandBuildingSlot, KilnSlot);
    EXPECT_EQ(miniland.minilandDurability, Furnishing::StartingDurability);
    EXPECT_EQ(miniland.minilandMaxDurability, Furnishing::MaxDurability);
    EXPECT_EQ(miniland.minilandBoxes, (std::array<std::int32_t, 5>{2, 1, 0, 0, 0}));

    // 60 points at 25 gold each.
    const std::int64_t gold = App().gameInventory->Gold();
    // The caption carries the price, so finding the button already checks that the window shows
    // 1,500.
    ui::Button* repair = WindowButton("Repair  1,500");
    ASSERT_NE(repair, nullptr);
    ASSERT_TRUE(repair->EnabledSelf());
    Headless().Tap(*repair);
    TickUntil([&] { return miniland.minilandDurability == Furnishing::MaxDurability; }, 5, "the repair");
    EXPECT_TRUE(Received(Text::Format("mg 6 {0} {1} 1500", KilnSlot, testserver::GameInventory::Kiln)));
    EXPECT_EQ(App().gameInventory->Gold(), gold - 1500);
    // Searched again by its new caption: with the durability at its maximum the price is 0.
    repair = WindowButton("Repair  0");
    ASSERT_NE(repair, nullptr);
    EXPECT_FALSE(repair->EnabledSelf()) << "nothing left to repair";

    ui::Button* claim = WindowButton("Claim");
    ASSERT_NE(claim, nullptr);
    Headless().Tap(*claim);
    TickUntil([&] { return miniland.minilandBoxes[0] == 0; }, 5, "the plain boxes claimed");
    // The two boxes counted in the first tier before the claim are now in the bags.
    EXPECT_EQ(CarriedAmount(Furnishing::FirstBox), 2);
    EXPECT_EQ(miniland.minilandBoxes[1], 1) << "the other tier waits";
}

}  // namespace
}  // namespace quorvel
