#include "play/MobileMapViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/MobileApp.h"
#include "platform/core/Text.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Element.h"
#include "platform/ui/Painter.h"
#include "platform/ui/Panel.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "support/HeadlessApp.h"

namespace quorvel {
namespace {

constexpr std::int32_t Player = 77;
constexpr Cell Entry = HeadlessApp::EntryCell;

// The minimap and the world map on the HUD of the built-in field (96 × 96 cells), on the manual clock.
class MobileMapViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        connection = &headless.EnterWorld(Player);
        Receive("cond 1 77 0 0 10");
    }

    MobileApp& App() { return headless.App(); }
    MobileMapViews& Views() { return *App().mapViews; }
    ui::Element& Image() { return *Views().minimapImage; }
    void Frame() { headless.Advance(0); }
    void Receive(const std::string& packet) {
        connection->Receive(packet);
        Frame();
    }

    enum class Kind { Down, Move, Up };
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
        Pointer(Kind::Down, 1, at);
        if (drag.x != 0 || drag.y != 0) Pointer(Kind::Move, 1, at + drag);
        headless.Advance(seconds);
        Pointer(Kind::Up, 1, at + drag);
    }
    ui::Vec2 ImageCentre() { return Center(Image()); }
    std::optional<Cell> WalkTarget() {
        const auto& route = App().movement.walkRoute;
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
    EXPECT_EQ(MobileMapViews::CellAt({62, 62}, {124, 124}, grid), (Cell{48, 48}));
    EXPECT_EQ(MobileMapViews::CellAt({0, 0}, {124, 124}, grid), (Cell{0, 0}));
    EXPECT_EQ(MobileMapViews::CellAt({124, 124}, {124, 124}, grid), (Cell{95, 95}));
    EXPECT_EQ(MobileMapViews::CellAt({-5, 500}, {124, 124}, grid), (Cell{0, 95}));
    EXPECT_EQ(MobileMapViews::CellAt({10, 10}, {0, 0}, grid), (Cell{0, 0})) << "nothing drawn yet";
    EXPECT_EQ(MobileMapViews::CellAt({124, 1}, {124, 124}, {2147483647, 1}), (Cell{2147483646, 0}))
        << "the widest map still gives a cell inside it";
}

TEST_F(MobileMapViewsTest, A449MillisecondTapWalksAnd450MillisecondsEnlarges) {
    // The tap at the middle of the minimap walks towards the middle of the map.
    Press(ImageCentre(), 0.449);
    ASSERT_TRUE(WalkTarget());
    EXPECT_FALSE(Views().expanded);
    App().movement.walkRoute.reset();

    Press(ImageCentre(), 0.450);
    EXPECT_TRUE(Views().expanded);
    EXPECT_FALSE(WalkTarget()) << "the hold enlarges and does not walk";
    Frame();
    EXPECT_EQ(Image().LayoutRect().width, MobileMapViews::ExpandedMinimapSide);
    EXPECT_EQ(Image().LayoutRect().height, MobileMapViews::ExpandedMinimapSide);

    Press(ImageCentre(), 0.6);
    EXPECT_FALSE(Views().expanded) << "a second hold shrinks it";
    Frame();
    EXPECT_EQ(Image().LayoutRect().width, MobileMapViews::MinimapSide);
}

TEST_F(MobileMapViewsTest, APressThatMovesTenPixelsNeitherWalksNorEnlarges) {
    Press(ImageCentre(), 0.2, {10, 0});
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
    EXPECT_EQ(MobileMapViews::CellAt({bounds.width - 0.5f, bounds.height / 2}, {bounds.width, bounds.height},
                                     Views().MapSize(1)),
              (Cell{95, 48}));
    App().movement.walkRoute.reset();
    Press({bounds.Right(), bounds.y + bounds.height / 2}, 0.1);
    EXPECT_FALSE(WalkTarget()) << "exactly on the right edge is outside the image";
}

TEST_F(MobileMapViewsTest, MarkerPacketsFollowTheirRules) {
    MobileMapViews& views = Views();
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

    Receive("pidx 4 1.600 2.9 1.601 1.x");
    EXPECT_EQ(views.partyIds, (std::set<std::int32_t>{600, 601}));
    Receive("pidx -1 1.600");
    EXPECT_TRUE(views.partyIds.empty());

    Receive("target 5 6 1 3 0");
    Receive("target 5 -1 1 4 0");
    Receive("target 5 6 0 5 0");
    EXPECT_EQ(views.questTargets.size(), 1u);
    Receive("targetoff 0 0 0 3 0");
    EXPECT_TRUE(views.questTargets.empty());

    Receive("mapclear");
    EXPECT_TRUE(views.localPortals.empty());
    EXPECT_TRUE(views.timespaces.empty());
    EXPECT_TRUE(views.shopOwners.contains({2, 501})) << "a map clear keeps the actors";
}

TEST_F(MobileMapViewsTest, AMoveRecordsOnlyActorsSeenSpawning) {
    MobileMapViews& views = Views();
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
    ASSERT_EQ(playerOnly, 1u);
    Receive("gp 20 21 1 2 0");
    Receive(Text::Format("in 1 Dee - 800 {0} {1} 2 0 0 0", Entry.x, Entry.y));
    Receive("in 1 Eve - 801 10 11 2 0 0 0");
    Receive("pidx 4 1.800 1.801");
    EXPECT_EQ(Glyphs(), 3u) << "the portal, the player and the member away from the player";
}

TEST_F(MobileMapViewsTest, TheQuestDiamondSkipsATargetOutsideTheMap) {
    MobileMapViews& views = Views();
    Cell cell;
    Receive("target 96 10 1 1 0");
    EXPECT_FALSE(views.TryGetQuestDestination(cell)) << "x equal to the width";
    Receive("target 95 10 1 2 0");
    ASSERT_TRUE(views.TryGetQuestDestination(cell));
    EXPECT_EQ(cell, (Cell{95, 10}));
    Receive("target 5 5 2 3 0");
    Receive("targetoff 0 0 0 2 0");
    EXPECT_FALSE(views.TryGetQuestDestination(cell)) << "the other map's target is not on this one";
    EXPECT_EQ(views.questTargets.size(), 2u);
}

TEST_F(MobileMapViewsTest, ResetForgetsEverything) {
    MobileMapViews& views = Views();
    Receive("target 5 6 1 3 0");
    Receive("pidx 4 1.600");
    Receive("wmap_lay 0 1.0.0.1");
    Receive("wmap_end");
    views.expanded = true;
    views.Reset();
    EXPECT_FALSE(views.minimap);
    EXPECT_FALSE(views.expanded);
    EXPECT_EQ(views.playerMap, 0);
    EXPECT_EQ(views.playerDirection, 2);
    EXPECT_TRUE(views.questTargets.empty());
    EXPECT_TRUE(views.partyIds.empty());
    EXPECT_TRUE(views.layout.empty());
    EXPECT_FALSE(views.haveLayout);
}

}  // namespace
}  // namespace quorvel
