/*
 * Drives the minimap, the world map window and the party pings through packets, touches and a
 * clock that moves when told to. Packets fill the marker, layout, member and ping tables, and the
 * views draw from those tables, so a test checks either the table or the shapes that the custom
 * drawing emits. Touches on the minimap walk, enlarge or send a ping, depending on how long they
 * last, how far they move and whether a ping is armed. The world map gathers a layout transfer
 * until its end packet, and then selects cells and plans journeys over the discovered maps. Layout
 * follows a change on the next frame, so most steps are followed by one.
 */
#include "play/MobileMapViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "app/MobileApp.h"
#include "platform/assets/Assets.h"
#include "platform/core/TempDirectory.h"
#include "platform/core/Text.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "platform/ui/ScheduledItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "play/Journeys.h"
#include "play/Movement.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;

// The minimap and the world map on the HUD of the built-in field (96 × 96 cells), on the manual clock.
class MobileMapViewsTest : public ::testing::Test {
protected:
    // The connection is null until the world has been entered, and Receive needs it for the
    // movement packet: the player is free to move at speed 10.
    void SetUp() override {
        connection = &headless.EnterWorld(Player);
        Receive("cond 1 77 0 0 10");
    }

    MobileApp& App() { return headless.App(); }
    MobileMapViews& Views() { return *App().mapViews; }
    ui::Element& Image() { return *Views().minimapImage; }
    // Runs a frame while the clock stands still, so layout and drawing catch up without ageing a
    // press or a ping.
    void Frame() { headless.Advance(0); }
    void Receive(const std::string& packet) {
        connection->Receive(packet);
        Frame();
    }

    enum class Kind { Down, Move, Up };
    // The point is given in panel coordinates and turned into screen coordinates, as real input
    // would be. The event is handed to the runner and handled in a step of zero length, so sending
    // it adds nothing to a hold.
    void Pointer(Kind kind, int pointer, ui::Vec2 at, int button = 0) {
        ui::Panel& panel = *App().panel;
        const ui::PointerInput input{pointer, button, panel.PanelToScreen(at), headless.Now()};
        headless.Runner().Inject([&panel, kind, input] {
            if (kind == Kind::Down) panel.PointerDown(input);
            if (kind == Kind::Move) panel.PointerMove(input);
            if (kind == Kind::Up) panel.PointerUp(input);
        });
        headless.Runner().Step(1, 0.0);
    }
    // A press on the minimap held for `seconds` (the clock moves), moved by `drag`, released.
    void Press(ui::Vec2 at, double seconds, ui::Vec2 drag = {}) {
        // The move is sent before the time passes, so a dragged press has already moved when the
        // hold time comes. The release is at the moved point.
        Pointer(Kind::Down, 1, at);
        if (drag.x != 0 || drag.y != 0) Pointer(Kind::Move, 1, at + drag);
        headless.Advance(seconds);
        Pointer(Kind::Up, 1, at + drag);
    }
    ui::Vec2 ImageCentre() { return Center(Image()); }
    // Gives the last cell of the walk, or nothing when there is no route or an empty one. It need
    // not be the tapped cell, because the walk goes as near as the grid lets it.
    std::optional<Cell> WalkTarget() {
        const auto& route = App().movement->walkRoute;
        if (!route || route->empty()) return std::nullopt;
        return route->back();
    }

    // What an element's custom drawing emits, in its own coordinates.
    static ui::DrawList Drawn(ui::Element& element) {
        ui::DrawList list;
        ui::Painter painter(list, {-10000, -10000, 20000, 20000});
        element.CustomDraw()(painter, element.LocalRect());
        return list;
    }
    // Glyph quads drawn with the marker atlas.
    std::size_t Glyphs() {
        // A quad is two triangles, so six indices. Commands with another texture, such as the map
        // picture, are left out of the count.
        const ui::DrawList list = Drawn(Image());
        std::size_t indices = 0;
        for (const auto& command : list.commands) {
            if (command.texture == Views().markerAtlas->get()) indices += command.indexCount;
        }
        return indices / 6;
    }

    HeadlessApp headless;
    RecordingConnection* connection = nullptr;
};

TEST_F(MobileMapViewsTest, TheFieldShowsItsNamePictureAndSize) {
    MobileMapViews& views = Views();
    EXPECT_EQ(views.playerMap, HeadlessApp::MapId);
    EXPECT_EQ(views.playerCell, Entry);
    EXPECT_EQ(views.minimapName->Text(), "Greenhill Field");
    EXPECT_EQ(views.MapSize(1), (MobileMapViews::GridSize{96, 96}));
    EXPECT_EQ(views.MapSize(2), (MobileMapViews::GridSize{48, 48}));
    // An unknown map still gets a size and a name, so a layout can place it and its tile can be
    // tapped.
    EXPECT_EQ(views.MapSize(999), (MobileMapViews::GridSize{128, 128})) << "no names line and no picture";
    EXPECT_EQ(views.MapName(999), "Map 999");
    ASSERT_TRUE(views.ArtFor(1).Mini());
    EXPECT_EQ(views.ArtFor(1).Grid()->Width(), 96) << "one pixel a cell";
    EXPECT_FALSE(views.ArtFor(999).Mini());
    EXPECT_EQ(Image().LayoutRect().width, MobileMapViews::MinimapSide);
    EXPECT_EQ(Image().LayoutRect().height, MobileMapViews::MinimapSide);
}

TEST(MobileMapViewsCells, CellAtFloorsAndClamps) {
    const MobileMapViews::GridSize grid{96, 96};
    // 62 / 124 × 96 = 48 exactly. At 124 the product is 96, one past the last column, and is
    // brought back to 95.
    EXPECT_EQ(MobileMapViews::CellAt({62, 62}, {124, 124}, grid), (Cell{48, 48}));
    EXPECT_EQ(MobileMapViews::CellAt({0, 0}, {124, 124}, grid), (Cell{0, 0}));
    EXPECT_EQ(MobileMapViews::CellAt({124, 124}, {124, 124}, grid), (Cell{95, 95}));
    EXPECT_EQ(MobileMapViews::CellAt({-5, 500}, {124, 124}, grid), (Cell{0, 95}));
    // A view without a size must not be divided by, so it gives the first cell.
    EXPECT_EQ(MobileMapViews::CellAt({10, 10}, {0, 0}, grid), (Cell{0, 0})) << "nothing drawn yet";
    // The width 2147483647 is not exact as a float and rounds up to 2147483648, so the limit has
    // to be applied in a type that holds the whole number.
    EXPECT_EQ(MobileMapViews::CellAt({124, 1}, {124, 124}, {2147483647, 1}), (Cell{2147483646, 0}))
        << "the widest map still gives a cell inside it";
}

TEST_F(MobileMapViewsTest, A449MillisecondTapWalksAnd450MillisecondsEnlarges) {
    // The tap at the middle of the minimap walks towards the middle of the map.
    Press(ImageCentre(), 0.449);
    ASSERT_TRUE(WalkTarget());
    EXPECT_FALSE(Views().expanded);
    // Forgets the first walk, so that the check after the hold sees only what the hold did.
    App().movement->walkRoute.reset();

    Press(ImageCentre(), 0.450);
    EXPECT_TRUE(Views().expanded);
    EXPECT_FALSE(WalkTarget()) << "the hold enlarges and does not walk";
    Frame();
    EXPECT_EQ(Image().LayoutRect().width, MobileMapViews::ExpandedMinimapSide);
    EXPECT_EQ(Image().LayoutRect().height, MobileMapViews::ExpandedMinimapSide);

    // The middle is worked out again here, after the frame that laid out the larger image.
    Press(ImageCentre(), 0.6);
    EXPECT_FALSE(Views().expanded) << "a second hold shrinks it";
    Frame();
    EXPECT_EQ(Image().LayoutRect().width, MobileMapViews::MinimapSide);
}

TEST_F(MobileMapViewsTest, APressThatMovesTenPixelsNeitherWalksNorEnlarges) {
    Press(ImageCentre(), 0.2, {10, 0});
    // The drag is measured in a straight line: 6 and 8 give √(36 + 64) = 10, as far as 10 along
    // one axis. The long press also shows that a drag cancels the enlarging.
    Press(ImageCentre(), 0.7, {6, 8});
    EXPECT_FALSE(WalkTarget());
    EXPECT_FALSE(Views().expanded);
    Press(ImageCentre(), 0.2, {9, 0});
    EXPECT_TRUE(WalkTarget()) << "nine pixels is still a tap";
}

TEST_F(MobileMapViewsTest, TheTapPicksTheCellUnderTheFingerAndTheRightEdgeIsOutside) {
    const ui::Rect bounds = Image().WorldBound();
    // A tap near the right edge, half-way down: the last column, the middle row; the player walks as close as
    // the grid lets it.
    Press({bounds.Right() - 0.5f, bounds.y + bounds.height / 2}, 0.1);
    ASSERT_TRUE(WalkTarget());
    // The cell is checked on its own because the walk may end elsewhere: half a pixel inside the
    // right edge is column 95, and half the height is row 48.
    EXPECT_EQ(MobileMapViews::CellAt({bounds.width - 0.5f, bounds.height / 2}, {bounds.width, bounds.height},
                                     Views().MapSize(1)),
              (Cell{95, 48}));
    App().movement->walkRoute.reset();
    Press({bounds.Right(), bounds.y + bounds.height / 2}, 0.1);
    EXPECT_FALSE(WalkTarget()) << "exactly on the right edge is outside the image";
}

TEST_F(MobileMapViewsTest, MarkerPacketsFollowTheirRules) {
    MobileMapViews& views = Views();
    // The third value is the stone's id and the last picks its glyph: 5 gives the plain one, 6 and
    // −1 the completed one, 9 the hero one.
    Receive("wp 10 12 7 5");
    Receive("wp 11 12 8 6");
    Receive("wp 12 12 9 9");
    Receive("wp 13 12 10 -1");
    Receive("wp 14 x 11 0");
    using Glyph = MobileMapViews::MinimapGlyph;
    EXPECT_EQ(views.timespaces.at(7).second, Glyph::Timespace);
    EXPECT_EQ(views.timespaces.at(8).second, Glyph::CompletedTimespace);
    EXPECT_EQ(views.timespaces.at(9).second, Glyph::HeroTimespace);
    EXPECT_EQ(views.timespaces.at(10).second, Glyph::CompletedTimespace);
    EXPECT_FALSE(views.timespaces.contains(11)) << "a field that does not parse rejects the packet";

    Receive("gp 20 21 1 2 0");
    // Too short to hold a cell, so the packet is dropped and the first portal stays the only one.
    Receive("gp 22");
    EXPECT_EQ(views.localPortals.size(), 1u);

    // An NPC's shop with field 3 "0" is still a shop; a player's is closed.
    Receive("in 2 302 501 30 31 2 100 100 0");
    Receive("shop 2 501 0 Goods");
    EXPECT_TRUE(views.shopOwners.contains({2, 501}));
    Receive("in 1 Bea - 600 33 34 2 0 0 0");
    Receive("shop 1 600 1 Stall");
    EXPECT_TRUE(views.shopOwners.contains({1, 600}));
    Receive("shop 1 600 0 Stall");
    EXPECT_FALSE(views.shopOwners.contains({1, 600}));
    EXPECT_EQ(views.markerActors.at({1, 600}), (Cell{33, 34}));
    Receive("out 1 600");
    EXPECT_FALSE(views.markerActors.contains({1, 600}));

    // Each member is a kind and an id. Kind 2 is not a player and x is not a number, so those two
    // are skipped while 600 and 601 are kept.
    Receive("pidx 4 1.600 2.9 1.601 1.x");
    EXPECT_EQ(views.partyIds, (std::set<std::int32_t>{600, 601}));
    // A group id of −1 means no party, so the list is emptied even though the packet names a
    // member.
    Receive("pidx -1 1.600");
    EXPECT_TRUE(views.partyIds.empty());

    // The first target is valid. The next has a negative cell and the third has map 0, so neither
    // is stored.
    Receive("target 5 6 1 3 0");
    Receive("target 5 -1 1 4 0");
    Receive("target 5 6 0 5 0");
    EXPECT_EQ(views.questTargets.size(), 1u);
    // The fourth value, the target's id, is what matches here: the zero cell and map differ from
    // the stored target, yet it is removed.
    Receive("targetoff 0 0 0 3 0");
    EXPECT_TRUE(views.questTargets.empty());

    // Clears what belongs to the map, its portals and time-space stones. Actors have their own
    // removal packets.
    Receive("mapclear");
    EXPECT_TRUE(views.localPortals.empty());
    EXPECT_TRUE(views.timespaces.empty());
    EXPECT_TRUE(views.shopOwners.contains({2, 501})) << "a map clear keeps the actors";
}

TEST_F(MobileMapViewsTest, AMoveRecordsOnlyActorsSeenSpawning) {
    MobileMapViews& views = Views();
    // A move for an actor that was never spawned is ignored, so a late move cannot bring back a
    // marker that was removed.
    views.MoveActor(1, 700, {3, 4});
    EXPECT_FALSE(views.markerActors.contains({1, 700}));
    Receive("in 1 Cid - 700 40 41 2 0 0 0");
    views.MoveActor(1, 700, {42, 41});
    EXPECT_EQ(views.markerActors.at({1, 700}), (Cell{42, 41}));
    Receive("in 3 1 2001 40 41 2 100 100 0");
    EXPECT_FALSE(views.markerActors.contains({3, 2001})) << "monsters are never recorded";
}

TEST_F(MobileMapViewsTest, TheMinimapDrawsItsMarkersButNotAPartyMemberOnThePlayersCell) {
    Frame();
    const std::size_t playerOnly = Glyphs();
    // The player's own glyph is the baseline that the later count is built on.
    ASSERT_EQ(playerOnly, 1u);
    Receive("gp 20 21 1 2 0");
    // This member stands on the player's cell, where its glyph would cover the player's, so it
    // adds nothing to the count.
    Receive(Text::Format("in 1 Dee - 800 {0} {1} 2 0 0 0", Entry.x, Entry.y));
    Receive("in 1 Eve - 801 10 11 2 0 0 0");
    Receive("pidx 4 1.800 1.801");
    EXPECT_EQ(Glyphs(), 3u) << "the portal, the player and the member away from the player";
}

TEST_F(MobileMapViewsTest, TheQuestDiamondSkipsATargetOutsideTheMap) {
    MobileMapViews& views = Views();
    Cell cell;
    // Cells run from 0 to 95 on this map. The target is still stored, since only the lookup passes
    // over it.
    Receive("target 96 10 1 1 0");
    EXPECT_FALSE(views.TryGetQuestDestination(cell)) << "x equal to the width";
    Receive("target 95 10 1 2 0");
    ASSERT_TRUE(views.TryGetQuestDestination(cell));
    EXPECT_EQ(cell, (Cell{95, 10}));
    Receive("target 5 5 2 3 0");
    Receive("targetoff 0 0 0 2 0");
    EXPECT_FALSE(views.TryGetQuestDestination(cell)) << "the other map's target is not on this one";
    // The targets left are the one outside the map and the one on map 2, so neither is a
    // destination here.
    EXPECT_EQ(views.questTargets.size(), 2u);
}

TEST_F(MobileMapViewsTest, ResetForgetsEverythingButTheBuiltMinimap) {
    MobileMapViews& views = Views();
    Receive("target 5 6 1 3 0");
    Receive("pidx 4 1.600");
    Receive("wmap_lay 0 1.0.0.1");
    Receive("wmap_end");
    views.expanded = true;
    // Keeps a reference to the element, so the check after the reset can tell the same minimap
    // from one built anew.
    const ElementRef minimap = views.minimap;
    minimap->SetDisplayed(false);
    Frame();
    ASSERT_FALSE(minimap->IsDisplayed());
    views.Reset();
    EXPECT_EQ(views.minimap, minimap) << "kept on the HUD for the next session";
    EXPECT_FALSE(views.expanded);
    EXPECT_EQ(views.playerMap, 0);
    EXPECT_EQ(views.playerDirection, 2);
    EXPECT_TRUE(views.questTargets.empty());
    EXPECT_TRUE(views.partyIds.empty());
    EXPECT_TRUE(views.layout.empty());
    EXPECT_FALSE(views.haveLayout);
    Frame();
    EXPECT_TRUE(minimap->IsDisplayed()) << "shown as built";
}

// --- the world map ---------------------------------------------------------------------------------------------

class WorldMapTest : public MobileMapViewsTest {
protected:
    // Goes through the button that carries the map's name, as a player would, so opening also
    // sends its packet.
    void Open() {
        headless.Tap(*Views().minimapName);
        Frame();
    }
    // Our two maps side by side, both discovered, travel unlocked.
    void ReceiveOurLayout() {
        // A tile is the map, its origin on the world plane and its floor. Map 1 is 96 cells wide
        // and map 2 starts at x 104, which leaves a gap of 8 between them.
        Receive("wmap_lay 0 1.0.0.1 2.104.40.1");
        Receive("wmap_end");
        // A road entry leads one way, from a map and cell to a map and cell, so the way back is an
        // entry of its own.
        Receive("wmap_por 1.92.69.2.24.42 2.24.42.1.92.69");
        Receive("wmap_disc 1 2");
        Receive("wmap_disc_end");
        Receive("wmap_unlock 1");
    }
    ui::Element& Viewport() { return *Views().worldViewport; }
    // A tap on the viewport at the plane point of a map's cell.
    void TapCell(std::int32_t map, Cell cell) {
        // From the cell's centre on the world plane to a point in the viewport, and then to panel
        // coordinates by adding the viewport's corner. The cell has to be in view, or the tap
        // lands outside.
        const ui::Vec2 local = Views().ViewPosition(Views().CellCentre(map, cell));
        const ui::Rect bounds = Viewport().WorldBound();
        const ui::Vec2 at{bounds.x + local.x, bounds.y + local.y};
        Pointer(Kind::Down, 2, at);
        Pointer(Kind::Up, 2, at);
    }
    // Centres the view on a map's cell and taps it.
    void CentreAndTap(std::int32_t map, Cell cell) {
        // Following is turned off before the centre is set by hand, so the view stays where the
        // test puts it. The frame then applies the new view before the tap.
        Views().followPlayer = false;
        Views().centre = Views().CellCentre(map, cell);
        Views().UpdateWorldViewport();
        Frame();
        TapCell(map, cell);
    }
    std::size_t RoadVertices() { return Drawn(*Views().worldRoads).vertices.size(); }
};

TEST_F(WorldMapTest, OpeningAndClosingTellTheServerButTheClassicMapSendsNothing) {
    Open();
    ASSERT_TRUE(Views().overlay);
    EXPECT_EQ(connection->SentStartingWith({"wmap_"}), (std::vector<std::string>{"wmap_open"}));
    EXPECT_EQ(Views().worldStatus->Text(), "Loading world map…");
    Views().CloseWorld();
    EXPECT_FALSE(Views().overlay);
    EXPECT_EQ(connection->SentStartingWith({"wmap_"}), (std::vector<std::string>{"wmap_open", "wmap_close"}));

    // The setting is read when the window opens, so it is changed while the window is closed.
    Views().UseNewWorldMap = false;
    Open();
    ASSERT_TRUE(Views().overlay);
    EXPECT_FALSE(Views().worldViewport);
    EXPECT_TRUE(Views().overlay->Query({}, "mobile-classic-map"));
    Views().CloseWorld();
    EXPECT_EQ(connection->SentStartingWith({"wmap_"}).size(), 2u) << "the classic map sends nothing";
}

TEST_F(WorldMapTest, LayoutTransfersAddUpUntilTheirEnd) {
    MobileMapViews& views = Views();
    // Only the first tile is valid: the second has map 0 and the third has text in place of its x.
    // Skipping them must not spoil the rest of the packet.
    Receive("wmap_lay 0 1.0.0.1 0.5.5.1 2.x.0.1");
    Receive("wmap_warp 1.45.50.101.1.2.24.42.500");
    // The second packet adds map 2 to the same transfer, and the tile with three fields is
    // skipped.
    Receive("wmap_lay 0 2.104.40.1 3.9.9");
    EXPECT_EQ(views.layout.size(), 2u) << "two packets of one transfer; bad tiles skipped";
    EXPECT_TRUE(views.receivingLayout);
    ASSERT_EQ(views.worldWarps.size(), 1u);
    EXPECT_EQ(views.worldWarps[0], MobileJourneyLink(1, {45, 50}, 2, {24, 42}, 101, 1, 500));
    Receive("wmap_end");
    EXPECT_TRUE(views.haveLayout);
    Receive("wmap_warp 1.45.50.101.1.2.24.42.500");
    EXPECT_EQ(views.worldWarps.size(), 1u) << "a warp outside a transfer is ignored";
    // The transfer was ended, so this packet begins a new one and the tiles and warps of the old
    // one are dropped together.
    Receive("wmap_lay 0 7.0.0.1");
    EXPECT_EQ(views.layout.size(), 1u) << "a layout after the end starts over";
    EXPECT_TRUE(views.layout.contains(7));
    EXPECT_TRUE(views.worldWarps.empty());
}

TEST_F(WorldMapTest, FloorsOnOneOriginShowTheLowestFloorAndCycle) {
    Open();
    // Maps 10, 11 and 12 share the origin (200, 0). Ordered by floor and then by map number they
    // run 11, 12, 10, and the first of them is shown.
    Receive("wmap_lay 0 10.200.0.2 11.200.0.1 12.200.0.1 1.0.0.1");
    Receive("wmap_end");
    Receive("wmap_disc 1 10 11 12");
    Receive("wmap_disc_end");
    MobileMapViews& views = Views();
    EXPECT_TRUE(views.worldTiles.contains(11)) << "floor 1, the lower number first";
    EXPECT_FALSE(views.worldTiles.contains(10));
    EXPECT_FALSE(views.worldTiles.contains(12));
    CentreAndTap(11, {64, 64});
    EXPECT_EQ(views.selectedMap, 11);
    EXPECT_EQ(views.selectedCell, (Cell{64, 64}));
    EXPECT_EQ(views.floorButton->Text(), "Floor 1/3");
    Frame();
    EXPECT_TRUE(views.floorButton->IsDisplayed());
    views.NextFloor();
    EXPECT_EQ(views.selectedMap, 12);
    // The label gives the place in the cycle and not the floor itself: map 12 is on floor 1 but
    // second in order.
    EXPECT_EQ(views.floorButton->Text(), "Floor 2/3");
    views.NextFloor();
    EXPECT_EQ(views.floorButton->Text(), "Floor 3/3");
    views.NextFloor();
    EXPECT_EQ(views.selectedMap, 11) << "after the last comes the first";
    // The chosen cell is kept while the floors change, so coming back shows the same (64, 64).
    EXPECT_EQ(views.worldStatus->Text(), "Map 11  (64, 64)");
}

TEST_F(WorldMapTest, WalkHereOnOwnMapTravelHereElsewhere) {
    Open();
    ReceiveOurLayout();
    MobileMapViews& views = Views();
    Frame();
    TapCell(1, {50, 52});
    ASSERT_EQ(views.selectedMap, 1);
    // The button depends on whether the selected map is the one the player stands on: walking
    // within it, a journey to any other.
    EXPECT_EQ(views.walkButton->Text(), "Walk here");
    Frame();
    EXPECT_FALSE(views.journeyKind->IsDisplayed()) << "no journey to the map the player is on";
    views.followPlayer = false;
    views.centre = views.CellCentre(2, {24, 24});
    views.UpdateWorldViewport();
    Frame();
    TapCell(2, {24, 24});
    ASSERT_EQ(views.selectedMap, 2);
    EXPECT_EQ(views.walkButton->Text(), "Travel here");
    EXPECT_EQ(views.journeyKind->Text(), "On foot");
    Frame();
    EXPECT_TRUE(views.journeyKind->IsDisplayed());
    headless.Tap(*views.journeyKind);
    EXPECT_TRUE(views.quickestJourney);
    EXPECT_EQ(views.journeyKind->Text(), "Quickest");

    // Walking on the player's own map closes the window and walks.
    views.centre = views.CellCentre(1, {50, 52});
    views.UpdateWorldViewport();
    Frame();
    TapCell(1, {50, 52});
    headless.Tap(*views.walkButton);
    EXPECT_FALSE(views.overlay);
    EXPECT_TRUE(WalkTarget());
}

// The travel prompt over our two maps joined by one teleport worth 500 gold and no road: the route, a refusal
// with 499 gold held that keeps the prompt, then a start that closes the window.
TEST_F(WorldMapTest, TravelHerePromptsWithTheRouteAndConfirmingStartsTheJourney) {
    Open();
    const Cell entry = HeadlessApp::EntryCell;
    Receive("wmap_lay 0 1.0.0.1 2.104.40.1");
    // The NPC stands on the player's own cell, so no walk is needed first. No road packet is sent,
    // which leaves this teleport as the only link.
    Receive(Text::Format("wmap_warp 1.{0}.{1}.501.3.2.24.24.500", entry.x, entry.y));
    Receive("wmap_end");
    Receive("wmap_disc 1 2");
    Receive("wmap_disc_end");
    Receive("wmap_unlock 1");
    Receive("gold 499");
    MobileMapViews& views = Views();
    CentreAndTap(2, {24, 24});
    ASSERT_EQ(views.selectedMap, 2);
    headless.Tap(*views.walkButton);
    EXPECT_FALSE(views.journeyPrompt) << "on foot no link reaches the other map";
    EXPECT_EQ(views.worldStatus->Text(), "No route through discovered areas.");

    // Switching to the quickest journey lets teleports into the search, so the same button now
    // finds a route.
    headless.Tap(*views.journeyKind);
    headless.Tap(*views.walkButton);
    ASSERT_TRUE(views.journeyPrompt);
    // The casts below rely on how the prompt is nested: its body holds the question, then the
    // error line, then a row whose first child is the travel button.
    ui::Element& body = views.journeyPrompt->ChildAt(0).ChildAt(0);
    EXPECT_EQ(static_cast<ui::Label&>(body.ChildAt(0)).Text(),
              "Travel to " + views.MapName(2) + "?\n1 crossings · 1 teleports · 500 gold");
    auto& error = static_cast<ui::Label&>(body.ChildAt(1));
    auto& travel = static_cast<ui::Button&>(body.ChildAt(2).ChildAt(0));
    // 499 gold does not cover the 500 gold route, so the start is refused and the prompt stays
    // open for another try.
    headless.Tap(travel);
    EXPECT_EQ(error.Text(), "Travel is unavailable here. Check your gold and current activity.");
    EXPECT_TRUE(views.journeyPrompt);
    EXPECT_FALSE(App().journeys->WorldJourneyActive());

    Receive("gold 500");
    // The same prompt is used again: the gold is looked at on each press and not fixed when the
    // prompt opened.
    headless.Tap(travel);
    EXPECT_FALSE(views.overlay);
    ASSERT_TRUE(App().journeys->WorldJourneyActive());
    const Journeys::WorldJourney& journey = *App().journeys->worldJourney;
    EXPECT_EQ(journey.TargetMap, 2);
    EXPECT_EQ(journey.Target, (Cell{24, 24}));
    EXPECT_EQ(journey.Route, std::vector<MobileJourneyLink>{MobileJourneyLink(1, entry, 2, {24, 24}, 501, 3, 500)});
}

// A map can be travelled to only when both its model and its walk grid are at hand: without the grid the player
// would arrive on a map the world cannot show.
TEST_F(WorldMapTest, AMapWithoutItsModelOrItsGridHasNoRoute) {
    const struct {
        std::int32_t map;
        bool model;
        bool grid;
        bool route;
    } cases[] = {{60, false, false, false}, {61, true, false, false}, {62, false, true, false}, {63, true, true, true}};
    TempDirectory content;
    const auto maps = content.path() / "Quorvel" / "Maps";
    std::filesystem::create_directories(maps);
    std::string layout = "wmap_lay 0 1.0.0.1", roads = "wmap_por", discovered = "wmap_disc 1";
    for (const auto& c : cases) {
        // The files hold a plain word instead of real content, so their being there is what makes
        // a map available.
        if (c.model) TempDirectory::Write(maps / (std::to_string(c.map) + ".glb"), "model");
        if (c.grid) TempDirectory::Write(maps / (std::to_string(c.map) + ".grid.bytes"), "grid");
        // The origins are 100 cells apart, x 100 for map 60 up to 400 for map 63, so no two maps
        // share an origin and count as floors of one place.
        layout += Text::Format(" {0}.{1}.40.1", c.map, 100 * (c.map - 59));
        roads += Text::Format(" 1.92.69.{0}.24.42", c.map);
        discovered += Text::Format(" {0}", c.map);
    }
    // Mounted before the layout and the plans are made, so that the maps' files can be found when
    // they are looked up.
    headless.Runner().GetEngine().GetAssets().Mount(content.path(), Assets::MountPosition::Front);
    Open();
    Receive(layout);
    Receive("wmap_end");
    Receive(roads);
    Receive(discovered);
    Receive("wmap_disc_end");
    Receive("wmap_unlock 1");
    MobileMapViews& views = Views();
    for (const auto& c : cases) EXPECT_EQ(views.PlanWorldJourney(c.map, {24, 24}).has_value(), c.route) << c.map;
    EXPECT_TRUE(views.PlanWorldJourney(1, {50, 52})) << "a walk on the player's own map";
}

TEST_F(WorldMapTest, ARoadToAnUndiscoveredMapIsNotDrawn) {
    Open();
    Receive("wmap_lay 0 1.0.0.1 2.104.40.1");
    Receive("wmap_end");
    Receive("wmap_por 1.92.69.2.24.42");
    Receive("wmap_disc 1");
    Receive("wmap_disc_end");
    Frame();
    EXPECT_EQ(RoadVertices(), 0u);
    // Adds one map to the discovered ones without sending the list again. With both ends known the
    // road is drawn.
    Receive("wmap_disc_add 2");
    Frame();
    EXPECT_GT(RoadVertices(), 0u);
}

TEST_F(WorldMapTest, ZoomStopsAtNineTenthsOfTheFitAndPinchesCloserThanEightPixelsDoNothing) {
    Open();
    Frame();
    MobileMapViews& views = Views();
    EXPECT_EQ(views.MinimumZoom(), 1) << "an empty layout";
    // With no layout the smallest zoom is 1, so zooming out by a factor of 0.1 is held there.
    views.ZoomAt({10, 10}, {10, 10}, 0.1f);
    EXPECT_EQ(views.zoom, 1) << "with an empty layout the zoom stays at 1";

    // Maps far apart, so that the whole world is wider than the viewport at one pixel a cell.
    Receive("wmap_lay 0 1.0.0.1 2.3000.1000.1");
    Receive("wmap_end");
    Receive("wmap_disc_add 1 2");
    Frame();
    const ui::Rect view = Viewport().LayoutRect();
    // Bounds: x from 0 to 3000 + 48, y from 0 to 1048.
    const float fit = std::min(view.width / 3048, view.height / 1048);
    // Makes sure that the fit decides the limit. If it came to 1 or more, the check below would
    // only test the upper clamp.
    ASSERT_LT(0.9f * fit, 1);
    EXPECT_FLOAT_EQ(views.MinimumZoom(), std::clamp(0.9f * fit, 0.05f, 1.0f));
    // Halving 40 times would leave almost nothing, so the zoom has to stop at its minimum.
    for (int i = 0; i < 40; ++i) views.ZoomAt({100, 100}, {100, 100}, 0.5f);
    EXPECT_FLOAT_EQ(views.zoom, views.MinimumZoom());

    views.zoom = 1;
    views.UpdateWorldViewport();
    const ui::Rect bounds = Viewport().WorldBound();
    const ui::Vec2 a{bounds.x + 100, bounds.y + 100};
    Pointer(Kind::Down, 3, a);
    Pointer(Kind::Down, 4, a + ui::Vec2{5, 0});
    // The fingers started 5 px apart, too close to give a ratio, so this move changes nothing and
    // its 60 px become the base for the next one.
    Pointer(Kind::Move, 4, a + ui::Vec2{60, 0});
    EXPECT_EQ(views.zoom, 1) << "the fingers started 5 px apart";
    Pointer(Kind::Move, 4, a + ui::Vec2{30, 0});
    EXPECT_FLOAT_EQ(views.zoom, std::max(0.5f, views.MinimumZoom())) << "60 px apart, then 30: half the zoom";
    Pointer(Kind::Up, 4, a);
    Pointer(Kind::Up, 3, a);
    EXPECT_EQ(views.selectedMap, 0) << "a pinch selects nothing";
}

TEST_F(WorldMapTest, OriginsAndRoadCellsAtTheEndsOfTheirRangeDoNotOverflow) {
    Open();
    Receive("wmap_lay 0 1.2147483600.2147483600.1 2.-2147483648.-2147483648.1");
    Receive("wmap_end");
    Receive("wmap_por 1.2147483647.2147483647.2.-2147483648.-2147483648");
    Receive("wmap_disc_add 1 2");
    Frame();
    MobileMapViews& views = Views();
    // From −2147483648 to 2147483600 + 96 is about twice what 32 bits hold, so the bounds must be
    // worked out in a wider type.
    EXPECT_FLOAT_EQ(views.layoutBounds.width, 2147483600.0f + 96 + 2147483648.0f);
    EXPECT_GT(views.MinimumZoom(), 0);
    // The road is billions of cells long. Dashing all of it would take far more vertices than
    // this, and time to match.
    EXPECT_LT(RoadVertices(), 20000u) << "only the dashes over the viewport are drawn";
    EXPECT_FLOAT_EQ(views.CellCentre(1, {2147483647, 0}).x, 2147483600.0f + 2147483647.5f);
}

TEST_F(WorldMapTest, ALateMemberListLeavesNoStaleMarker) {
    Open();
    ReceiveOurLayout();
    // Entries 900 and 901 are kept. The third has the kind 3 and the last has text in place of its
    // x, so both are skipped.
    Receive("wmap_mem 2.900.1.40.40 1.901.2.5.5 3.902.1.1.1 2.903.1.x.1");
    EXPECT_EQ(Views().members.size(), 2u);
    const std::size_t withMember = Glyphs();
    Views().CloseWorld();
    EXPECT_TRUE(Views().members.empty());
    // The count falls by one and not two, because member 901 is on map 2 and had no marker on this
    // minimap.
    EXPECT_EQ(Glyphs(), withMember - 1) << "the other player's marker went with the window";
    Receive("wmap_mem 2.900.1.40.40");
    EXPECT_TRUE(Views().members.empty()) << "a list that arrives after the window closed is dropped";
    EXPECT_EQ(Glyphs(), withMember - 1);
}

// --- party pings -----------------------------------------------------------------------------------------------

class PartyPingTest : public MobileMapViewsTest {
protected:
    std::size_t Pings() { return Views().minimapPings.size(); }
    // The extent of the ping drawing around its centre, in pixels.
    float RingReach() {
        // Takes the widest left and right points of all that is drawn, so it measures one ping's
        // ring only while a single ping is shown.
        const ui::DrawList list = Drawn(*Views().pingLayer);
        float left = 1e9f, right = -1e9f;
        for (const auto& v : list.vertices) {
            left = std::min(left, v.x);
            right = std::max(right, v.x);
        }
        return right - left;
    }
};

TEST_F(PartyPingTest, InvalidPingsAreIgnored) {
    // The values are the id, kind, map, cell, an active flag and the sender. Each packet breaks a
    // single rule: a zero or negative id, kind 4, map 0, a cell outside 0 to 32767, a flag other
    // than 0 or 1, or a missing or extra field.
    for (const char* packet : {"party_ping 0 1 1 10 10 1 Ann", "party_ping 5 4 1 10 10 1 Ann",
                               "party_ping 5 1 0 10 10 1 Ann", "party_ping 5 1 1 -1 10 1 Ann",
                               "party_ping 5 1 1 40000 10 1 Ann", "party_ping 5 1 1 10 10 2 Ann",
                               "party_ping 5 1 1 10 10 1", "party_ping 5 1 1 10 10 1 Ann extra",
                               "party_ping -5 1 1 10 10 1 Ann", "party_ping 5 1 1 10 32768 1 Ann"}) {
        Receive(packet);
        EXPECT_EQ(Pings(), 0u) << packet;
    }
    // The largest unsigned 32-bit id and the last cell of the map are both valid, so ids must not
    // be read as signed 32-bit numbers.
    Receive("party_ping 4294967295 3 1 95 95 1 Ann");
    EXPECT_EQ(Pings(), 1u);
}

TEST_F(PartyPingTest, PingsLiveEightSecondsWithTheTick) {
    Receive("party_ping 7 1 1 10 10 1 Ann");
    ASSERT_EQ(Pings(), 1u);
    ASSERT_TRUE(Views().pingLayer);
    EXPECT_EQ(Views().pingLayer->Parent(), &Image());
    headless.Advance(4);
    // Comes 4 s after the first ping with the same id, so it should last until 12 s instead of 8
    // s.
    Receive("party_ping 7 2 1 12 12 1 Ann");
    EXPECT_EQ(Views().minimapPings.at(7).kind, 2) << "the same id replaces the ping and restarts its 8 s";
    headless.Advance(7.92);
    EXPECT_EQ(Pings(), 1u);
    // Pings are removed by the tick and not at the exact moment they run out, so the last one may
    // be seen slightly longer than 8 s.
    for (int i = 0; i < 2; ++i) headless.Advance(MobileMapViews::PingTickSeconds);
    EXPECT_EQ(Pings(), 0u) << "gone by the first tick 8 s after it came";
    EXPECT_FALSE(Views().animatePings->IsActive()) << "the tick stops with no ping left";
    EXPECT_TRUE(Views().pingLayer) << "the layer stays, empty";
}

TEST_F(PartyPingTest, InactivePingsAndPingsForOtherMapsRemoveThePing) {
    Receive("party_ping 7 1 1 10 10 1 Ann");
    Receive("party_ping 7 1 1 10 10 0 Ann");
    EXPECT_EQ(Pings(), 0u);
    Receive("party_ping 8 1 1 10 10 1 Ann");
    // The same id now names map 2. The ping moved away from the shown map, so its old marker must
    // not stay behind.
    Receive("party_ping 8 1 2 10 10 1 Ann");
    EXPECT_EQ(Pings(), 0u) << "a ping for another map removes it";
    Receive("party_ping 9 1 1 96 10 1 Ann");
    EXPECT_EQ(Pings(), 0u) << "outside the map";
    Receive("party_ping 9 1 1 95 10 1 Ann");
    // A map change removes the layer as well, unlike pings that run out, which leave it in place
    // and empty.
    Receive("c_map");
    EXPECT_EQ(Pings(), 0u);
    EXPECT_FALSE(Views().pingLayer);
}

TEST_F(PartyPingTest, TheSendersNameIsCleanedLikeEveryShownName) {
    // The string is split after \x01 because a hex escape takes every hex digit that follows, and
    // the d and a of the name would be read as part of it.
    Receive(std::string("party_ping 7 1 1 10 10 1 Rho\x01") + "da^Vex");
    ASSERT_EQ(Pings(), 1u);
    // The control character is dropped and the caret becomes a space.
    EXPECT_EQ(Views().minimapPings.at(7).sender, "Rhoda Vex");
    Frame();
    const ui::Rect bounds = Image().WorldBound();
    // The middle of cell 10 is at 10.5 / 96 of the image. The mouse finds the ping at 3 px from
    // that point but not at 11 px.
    const ui::Vec2 ping{bounds.x + (10.5f * bounds.width / 96), bounds.y + (10.5f * bounds.height / 96)};
    Pointer(Kind::Move, ui::PointerInput::MousePointer, ping + ui::Vec2{3, 0});
    EXPECT_EQ(Image().Tooltip(), "Rhoda Vex · Attack here");
    Pointer(Kind::Move, ui::PointerInput::MousePointer, ping + ui::Vec2{11, 0});
    EXPECT_EQ(Image().Tooltip(), "") << "out of reach";
}

TEST_F(PartyPingTest, AnArmedTapSendsOnePingAndNeverWalksOrEnlarges) {
    MobileMapViews& views = Views();
    // Kind 4 is out of range, so nothing is armed, even though the permission would be given.
    EXPECT_FALSE(views.ArmPartyPing(4, [] { return true; }));
    ASSERT_TRUE(views.ArmPartyPing(1, [] { return true; }));
    ASSERT_TRUE(views.cancelPing);
    EXPECT_EQ(views.cancelPing->Text(), "Tap map · Cancel");
    EXPECT_EQ(views.cancelPing->Tooltip(), "Attack here");
    Frame();
    Press(ImageCentre(), 0.6);
    // The packet holds the kind, the cell and the map. The middle of a 96-cell map is cell 48, and
    // holding for 0.6 s still counts as the one tap.
    EXPECT_EQ(connection->SentStartingWith({"party_ping"}), (std::vector<std::string>{"party_ping 1 48 48 1"}));
    EXPECT_FALSE(WalkTarget());
    EXPECT_FALSE(views.expanded);
    EXPECT_FALSE(views.pingInput) << "one arming sends at most one ping";
    EXPECT_FALSE(views.cancelPing);

    // A finger that moves 10 px disarms without sending; a refused permission too.
    ASSERT_TRUE(views.ArmPartyPing(0, [] { return true; }));
    Press(ImageCentre(), 0.1, {10, 0});
    // Arming succeeds here although the permission says no, because it is asked for at the tap.
    // The refusal then disarms without sending.
    ASSERT_TRUE(views.ArmPartyPing(0, [] { return false; }));
    Press(ImageCentre(), 0.1);
    EXPECT_EQ(connection->SentStartingWith({"party_ping"}).size(), 1u);
    EXPECT_FALSE(views.pingInput);
    EXPECT_FALSE(WalkTarget());

    // Disarmed, the minimap walks again.
    Press(ImageCentre(), 0.1);
    EXPECT_TRUE(WalkTarget());
}

TEST_F(PartyPingTest, TheEnlargedMinimapDrawsRingsHalfAsLargeAgain) {
    Receive("party_ping 7 1 1 48 48 1 Ann");
    Frame();
    // The outer edge of the widest ring, less half the 1.5 px line on either side.
    const float small = RingReach() - 1.5f;
    // No frame or time passes between the two measurements, so both rings are at the same point of
    // their animation and the size alone differs.
    Views().expanded = true;
    const float large = RingReach() - 1.5f;
    EXPECT_NEAR(large / small, 1.5f, 0.02f);
}
}  // namespace
}  // namespace quorvel
