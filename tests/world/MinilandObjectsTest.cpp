/*
 * Sends miniland packets to a world that shows the miniland map and checks the furniture records
 * that result. A placed record blocks the cells of its footprint in the navigation grid, and a
 * model packet can also give it a visible model. Tapping looks for a model first and then for a
 * footprint, while placement checks test a footprint against the grid or against a map's zones.
 * Packets build on the records that earlier ones left, so their order within a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/MobileContentAssets.h"
#include "mapgen/MapGenerator.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SceneMath.h"
#include "world/MobileWorld.h"

namespace quorvel {
namespace {

constexpr Cell Arrival{14, 16};

class MinilandObjectsTest : public ::testing::Test {
protected:
    MinilandObjectsTest() {
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        world = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
        // A fatal assertion returns from the function it is in, which a constructor does not
        // allow, so a failure here is recorded and the test goes on.
        EXPECT_TRUE(world->ShowMap(mapgen::MinilandMapId, 7, {}, Arrival, 2));
        runner.Step();
    }
    ~MinilandObjectsTest() override { MobileContentAssets::Attach({}); }

    void Packet(const std::string& line) { world->HandleMinilandObjectPacket(GamePacket(line)); }
    // The record is looked up anew for each check, and null means that the slot is unknown. An
    // object taken off the map still has its record, so null is not the same as unplaced.
    const MobileWorld::MinilandObject* Slot(std::int32_t slot) const { return world->FindMinilandObject(slot); }
    // Cells come out row by row from the top and from left to right within a row. Expected lists
    // have to follow that order, because whole vectors are compared.
    std::vector<Cell> Blocked() {
        std::vector<Cell> cells;
        MobileNavigation& grid = world->Navigation();
        for (std::int32_t y = 0; y < grid.Height(); ++y) {
            for (std::int32_t x = 0; x < grid.Width(); ++x) {
                if (grid.IsOccupied(x, y)) cells.push_back({x, y});
            }
        }
        return cells;
    }

    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    MobileWorld* world = nullptr;
};

TEST_F(MinilandObjectsTest, AFootprintCoversItsColumnsAndTheRowsAboveItsAnchor) {
    // The fields are visible, slot, anchor x and y, width, height and durability, with the
    // warehouse flag last. The anchor is the footprint's left column and bottom row: a width of 2
    // covers columns 10 and 11, and a height of 3 covers rows 20 - 3 + 1 = 18 to 20.
    Packet("mlobj 1 4 10 20 2 3 100 0 0");
    ASSERT_TRUE(Slot(4));
    EXPECT_TRUE(Slot(4)->Placed);
    EXPECT_EQ(Blocked(), (std::vector<Cell>{{10, 18}, {11, 18}, {10, 19}, {11, 19}, {10, 20}, {11, 20}}));
    EXPECT_FALSE(world->Navigation().IsWalkable(11, 18));
    EXPECT_TRUE(Slot(4)->Contains({10, 18}));
    EXPECT_FALSE(Slot(4)->Contains({10, 21}));
    // Each coordinate is clamped to the footprint on its own: 15 becomes 11 and 25 becomes 20,
    // while (0, 0) becomes the top left cell.
    EXPECT_EQ(Slot(4)->ClosestCell({15, 25}), (Cell{11, 20}));
    EXPECT_EQ(Slot(4)->ClosestCell({0, 0}), (Cell{10, 18}));

    // Taken off the map (visible 0): nothing blocks any more, the record stays.
    Packet("mlobj 0 4 10 20 2 3 100 0 1");
    EXPECT_TRUE(Blocked().empty());
    ASSERT_TRUE(Slot(4));
    EXPECT_FALSE(Slot(4)->Placed);
    // The flag was 0 in the first packet, so a packet that hides an object still updates its
    // record.
    EXPECT_TRUE(Slot(4)->Warehouse);
}

TEST_F(MinilandObjectsTest, MalformedPacketsChangeNothing) {
    for (const char* line : {
             "mlobj 1 4 10 20 2 3 100 0",         // nine fields
             "mlobj 2 4 10 20 2 3 100 0 0",       // visible neither 0 nor 1
             "mlobj 1 40000 10 20 2 3 100 0 0",   // slot above 32767
             "mlobj 1 4 40000 20 2 3 100 0 0",    // x beyond 16 bits
             "mlobj 1 4 10 20 256 3 100 0 0",     // width beyond a byte
             "mlobj 1 4 10 20 0 3 100 0 0",       // a visible object without width
             "mlobj 1 4 10 20 2 3 -1 0 0",        // negative durability
             "mlobj 1 4 10 20 2 3 100 0 2",       // warehouse neither 0 nor 1
             "mltobj 4001.1.3.4 4002.1.5.6",      // slot 1 twice
             "mltobj 4001.1.3",                   // three parts
             "mltobj 0.1.3.4",                    // vnum 0
             "mlmodel 1 0 1 10 20 2 3 1000000 0 500 0 4",  // rotation 4
             "mlmodel 1 0 1 10 20 2 3 0 0 500 0",          // scale 0
             "mlmodel 1 0 1 10 20 2 3 1000000 0 0 0",      // height offset 0
             "mlmodel 1 0 1 10 20 2 3 1000000 0 500",      // eleven fields
             "mlmodel 1 1 5",                              // removal with four fields
         }) {
        Packet(line);
        // The same world takes all the lines one after the other, so the check follows each packet
        // and names the line that left a record.
        EXPECT_TRUE(world->MinilandObjects().empty()) << line;
    }
    // A list skips its bad entries alone.
    Packet("mlobjlst 1.1.3.4.1.1.0.0.0 2.1.3.4 3.7.3.4.1.1.0.0.0 4.0.8.9.0.0.0.0.1");
    // Entry 2 has too few parts and entry 3 has a visible value of 7, so both are dropped. Entry 4
    // is kept in spite of its width of 0, because only a visible object needs a size.
    ASSERT_EQ(world->MinilandObjects().size(), 2u);
    EXPECT_TRUE(Slot(1)->Placed);
    EXPECT_FALSE(Slot(4)->Placed);
}

TEST_F(MinilandObjectsTest, AFullListUnplacesTheSlotsItDoesNotName) {
    Packet("mlobjlst 1.1.3.4.1.1.0.0.0 2.1.6.4.1.1.0.0.0 3.1.9.4.1.1.0.0.0");
    // Slot 3 gets a model first, so that the list below has something to take away. The rotation
    // and the height reduction at the end of the packet may be left out, as here.
    Packet("mlmodel 3 0 1 9 4 1 1 1000000 0 1 0");
    ASSERT_TRUE(Slot(3)->View);
    Packet("mltobj 4001.1.3.8 4002.2.6.8");
    EXPECT_TRUE(Slot(1)->Placed);
    // An entry holds number, slot, x and y but no size. The objects keep the one by one footprint
    // from the first list, so each blocks a single cell after its move.
    EXPECT_EQ(Slot(1)->Cell, (Cell{3, 8}));
    EXPECT_EQ(Slot(1)->Vnum, 4001);
    EXPECT_FALSE(Slot(3)->Placed);
    EXPECT_EQ(Slot(3)->View, nullptr);
    EXPECT_EQ(Slot(3)->Model, 0);
    EXPECT_EQ(Blocked(), (std::vector<Cell>{{3, 8}, {6, 8}}));
}

TEST_F(MinilandObjectsTest, ModelsStandOnTheGroundAtTheirHeightScaleAndTurn) {
    // Scale 1, height offset 500 thousandths less 200: 0.3 units above the floor, centred on the footprint.
    Packet("mlmodel 5 0 1 10 20 2 2 1000000 0 500 0 1 200");
    ASSERT_TRUE(Slot(5) && Slot(5)->View);
    const Transform& placed = Slot(5)->View->GetTransform();
    const glm::vec3 centre = MobileWorld::MinilandModelOrigin({10, 20}, 2, 2);
    EXPECT_NEAR(placed.LocalPosition().x, centre.x, 1e-5);
    EXPECT_NEAR(placed.LocalPosition().z, centre.z, 1e-5);
    // The fixed numbers stand beside the comparison with the helper, so a change in the helper
    // itself is noticed as well.
    EXPECT_NEAR(centre.x, -5.5f, 1e-6);
    EXPECT_NEAR(centre.z, 10.0f, 1e-6);
    // The height is (500 - 200) / 1000 = 0.3.
    EXPECT_NEAR(placed.LocalPosition().y, 0.3f, 1e-5);
    // Euler angles are read back from 0 to 360, so -90 appears as 270.
    EXPECT_NEAR(placed.LocalEulerAngles().y, 270, 1e-3) << "rotation 1 turns −90 degrees";
    EXPECT_TRUE(Slot(5)->Placed);
    EXPECT_FALSE(world->Navigation().IsWalkable(10, 20));

    // Half size, and the turned model is shown one quarter further: rotation 3 becomes 0.
    Packet("mlmodel 6 0 16777782 4 8 1 1 500000 0 1000 0 3");
    ASSERT_TRUE(Slot(6));
    EXPECT_TRUE(Slot(6)->Adjustable());
    EXPECT_EQ(Slot(6)->View, nullptr) << "we make no model of that number: placed and blocking, not shown";
    EXPECT_FALSE(world->Navigation().IsWalkable(4, 8));

    Packet("mlmodel 5 1");
    // The short packet removes only the model; the object stays placed.
    ASSERT_TRUE(Slot(5));
    EXPECT_EQ(Slot(5)->View, nullptr);
    EXPECT_TRUE(Slot(5)->Placed);
}

TEST_F(MinilandObjectsTest, TheTapPicksTheNearestModelBeforeAnyFootprint) {
    // A bed behind a table, as the camera looks: the ray through the table's middle meets the table first.
    Packet("mlmodel 1 0 1 10 14 2 2 1000000 0 1 0");
    Packet("mlmodel 2 0 3 10 18 2 3 1000000 0 1 0");
    runner.Step();
    // The point lies 0.45 above the table's origin, so that the ray goes through its body and not
    // along the floor.
    const glm::vec3 table = Slot(1)->View->GetTransform().WorldPosition() + glm::vec3(0, 0.45f, 0);
    const glm::vec2 viewport(world->view->WorldToViewportPoint(table));
    // The bed is anchored at row 18 with a height of 3 and covers rows 16 to 18, so cell (10, 17)
    // belongs to it. Going by the cell alone would pick slot 2.
    const MobileWorld::MinilandObject* picked = world->PickMinilandObject(viewport, {10, 17});
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->Slot, 1) << "nearer, even though the tapped cell lies under the bed";

    // Above the models nothing is hit: the footprint of the tapped cell decides.
    const MobileWorld::MinilandObject* byCell = world->PickMinilandObject({0.5f, 0.99f}, {11, 17});
    ASSERT_TRUE(byCell);
    EXPECT_EQ(byCell->Slot, 2);
    EXPECT_EQ(world->PickMinilandObject({0.5f, 0.99f}, {2, 2}), nullptr);
}

TEST_F(MinilandObjectsTest, PlacementFitsOnOpenCellsOrWithinOneZone) {
    // The table covers columns 10 and 11 and rows 9 and 10. An item of two by two anchored at (11,
    // 11) covers rows 10 and 11, so the two share just cell (11, 10), and that is enough to refuse
    // it.
    Packet("mlobj 1 1 10 10 2 2 0 0 0");
    MobileWorld::MinilandObject item;
    item.Width = 2;
    item.Height = 2;
    EXPECT_TRUE(world->MinilandPlacementFits(mapgen::MinilandMapId, item, {5, 10}));
    EXPECT_FALSE(world->MinilandPlacementFits(mapgen::MinilandMapId, item, {11, 11})) << "over the placed table";
    EXPECT_FALSE(world->MinilandPlacementFits(mapgen::MinilandMapId, item, {0, 10})) << "over the blocked wall row";
    EXPECT_FALSE(world->MinilandPlacementFits(mapgen::MinilandMapId, item, {27, 10})) << "past the grid";
    // An item without width would cover no cells, so no cell could ever refuse it; the size has to
    // be checked first.
    item.Width = 0;
    EXPECT_FALSE(world->MinilandPlacementFits(mapgen::MinilandMapId, item, {5, 10}));

    // A map with zones: the anchor's zone must hold every cell.
    item.Width = 2;
    // Zones are kept by map number and decide here for a map that is not the one shown. From (5,
    // 10) the item covers columns 5 and 6, all zone 1; from (6, 10) it reaches column 7 in zone 2.
    // Cell (3, 10) is not in the table at all.
    world->minilandZones[77] = {{{5, 10}, 1}, {{6, 10}, 1}, {{5, 9}, 1}, {{6, 9}, 1}, {{7, 10}, 2}, {{7, 9}, 2}};
    EXPECT_TRUE(world->MinilandPlacementFits(77, item, {5, 10}));
    EXPECT_FALSE(world->MinilandPlacementFits(77, item, {6, 10})) << "spans zones 1 and 2";
    EXPECT_FALSE(world->MinilandPlacementFits(77, item, {3, 10})) << "the anchor has no zone";
}

TEST_F(MinilandObjectsTest, ClearingTheSceneForgetsTheFurniture) {
    Packet("mlmodel 1 0 1 10 14 2 2 1000000 0 1 0");
    world->ClearScene();
    EXPECT_TRUE(world->MinilandObjects().empty());
    EXPECT_TRUE(world->ShowMap(mapgen::MinilandMapId, 7, {}, Arrival, 2));
    // The cell lay under the object, so it would be blocked again if the record had outlived the
    // scene.
    EXPECT_TRUE(world->Navigation().IsWalkable(10, 14));
}

}  // namespace
}  // namespace quorvel
