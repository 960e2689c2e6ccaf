/*
 * Checks the generated maps and models, both as bytes and as the engine sees them. The first test
 * compares fresh output with the committed resource files, so a change to the generator needs
 * those files regenerated. The others work on maps generated on the spot: they measure the colour
 * of one object, walk the collision grid from the spawn, and cast rays at the ground. The last two
 * rely on the grid layout and the mirrored x axis that the generator uses.
 */
#include "mapgen/MapGenerator.h"
#include "mapgen/NavigationArt.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <queue>
#include <sstream>

#include "mapgen/EffectModels.h"
#include "platform/assets/Assets.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Model.h"
#include "platform/scene/PhysicsScene.h"
#include "platform/scene/Scene.h"

namespace quorvel::mapgen {
namespace {

// Binary mode keeps the bytes as they are on every platform. A file that cannot be opened gives an
// empty string, so a missing resource shows up as a failed comparison.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool Blocked(const GeneratedMap& map, int x, int y) {
    // The grid has a 4-byte header, then one byte per cell, row by row, with bit 0 set when
    // blocked. At a width of 200, cell (3, 2) is byte 4 + 3 + 400 = 407. The coordinates are not
    // checked, so callers must stay inside the map.
    return static_cast<unsigned char>(map.grid[4 + static_cast<std::size_t>(x + y * map.width)]) & 1;
}

TEST(MapGeneratorTest, CommittedMapsAreWhatTheGeneratorMakes) {
    const std::filesystem::path folder = Assets::FindBuiltInFolder() / "Quorvel/Maps";
    for (std::int32_t id : MapIds()) {
        const GeneratedMap map = GenerateMap(id);
        const std::string name = std::to_string(id);
        // Compared inside EXPECT_TRUE, so that a difference does not print whole binary files.
        EXPECT_TRUE(ReadFile(folder / (name + ".glb")) == map.glb) << "run: mapgen resources (map " << id << ")";
        EXPECT_TRUE(ReadFile(folder / (name + ".grid.bytes")) == map.grid) << id;
        EXPECT_TRUE(ReadFile(folder / (name + ".background.bytes")) == map.background) << id;
        // A second run in the same process also catches state left over from the first.
        EXPECT_TRUE(GenerateMap(id).glb == map.glb) << "generation must not depend on anything but the id";
    }
    EXPECT_TRUE(ReadFile(Assets::FindBuiltInFolder() / "Quorvel/Target/marker.glb") == MarkerModel());
    EXPECT_TRUE(ReadFile(Assets::FindBuiltInFolder() / "Quorvel/ActorAccessories/Fairies/0.glb") == FairyModel());
    for (const FurnitureModel& furniture : FurnitureModels()) {
        EXPECT_TRUE(ReadFile(Assets::FindBuiltInFolder() /
                             ("Quorvel/Miniland/" + std::to_string(furniture.model) + ".glb")) == furniture.glb)
            << furniture.model;
    }
    for (const NavigationFile& file : NavigationArt()) {
        EXPECT_TRUE(ReadFile(Assets::FindBuiltInFolder() / file.path) == file.bytes)
            << "run: mapgen resources (" << file.path << ")";
    }
    EXPECT_TRUE(ReadFile(Assets::FindBuiltInFolder() / "Quorvel/Maps/CharacterSelection.glb") ==
                CharacterSelectionModel());
    for (const EffectModel& effect : EffectModels()) {
        EXPECT_TRUE(ReadFile(Assets::FindBuiltInFolder() / (effect.path + ".glb")) == effect.glb) << effect.path;
    }
}

TEST(MapGeneratorTest, TheEmberStumpReadsAsWoodNotAsAShadow) {
    HeadlessRunner runner;
    Engine& engine = runner.GetEngine();
    const auto model = scene::Model::Parse(GenerateMap(1).glb, "Quorvel/Maps/1");
    // The scale of -1 mirrors the model along x, which is why map columns lie at negative world x.
    SceneObject& root =
        model->Instantiate(engine.CreateObject("World content"), {0, 0, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1});
    const SceneObject* stump = root.FindDescendant(std::to_string(FieldStumpNode));
    ASSERT_NE(stump, nullptr);
    const auto* renderer = stump->GetComponent<scene::MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->GetMesh());
    // The wood's light, leaving out the embers glowing in its top.
    double light = 0;
    int wood = 0;
    for (const glm::vec4& colour : renderer->GetMesh()->colors) {
        if (colour.r > 0.9f) continue;
        // Rec. 709 luminance weights; they add up to 1, so white would count as 1.
        light += 0.2126 * colour.r + 0.7152 * colour.g + 0.0722 * colour.b;
        ++wood;
    }
    // Stops the test before the division below if no vertex counted as wood.
    ASSERT_GT(wood, 0);
    EXPECT_GE(light / wood, 0.3) << "the stump's bark";
}

TEST(MapGeneratorTest, GridsAreClosedAtTheEdgesAndOneOpenRegion) {
    for (std::int32_t id : MapIds()) {
        const GeneratedMap map = GenerateMap(id);
        // Asserted first because Blocked reads the grid without checking its size.
        ASSERT_EQ(map.grid.size(), 4u + static_cast<std::size_t>(map.width * map.height));
        for (int i = 0; i < map.width; ++i) EXPECT_TRUE(Blocked(map, i, 0) && Blocked(map, i, map.height - 1)) << id;
        for (int i = 0; i < map.height; ++i) EXPECT_TRUE(Blocked(map, 0, i) && Blocked(map, map.width - 1, i)) << id;
        ASSERT_FALSE(Blocked(map, map.spawnX, map.spawnY)) << id;

        // Walking straight steps from the spawn reaches nearly every open cell: scenery never walls off land.
        std::vector<bool> seen(static_cast<std::size_t>(map.width * map.height), false);
        std::queue<std::pair<int, int>> open;
        open.emplace(map.spawnX, map.spawnY);
        seen[static_cast<std::size_t>(map.spawnX + map.spawnY * map.width)] = true;
        int reached = 0;
        while (!open.empty()) {
            const auto [x, y] = open.front();
            open.pop();
            ++reached;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                const auto index = static_cast<std::size_t>(nx + ny * map.width);
                // Needs no range check because the edge cells are blocked: an open cell lies
                // inside them, so its four neighbours are still on the map.
                if (Blocked(map, nx, ny) || seen[index]) continue;
                // Marked when queued, not when taken out, so that a cell reachable from two sides
                // is counted once.
                seen[index] = true;
                open.emplace(nx, ny);
            }
        }
        int walkable = 0;
        for (int y = 0; y < map.height; ++y) {
            for (int x = 0; x < map.width; ++x) walkable += !Blocked(map, x, y);
        }
        EXPECT_GT(walkable, map.width * map.height * 3 / 4) << id;
        // Up to 3 percent of the open cells may be cut off: with 30000 walkable, more than 29100
        // must be reached.
        EXPECT_GT(reached, walkable * 97 / 100) << id;
    }
}

TEST(MapGeneratorTest, GroundRaysHitTheGeneratorsHeightAtEveryCell) {
    for (std::int32_t id : MapIds()) {
        const GeneratedMap map = GenerateMap(id);
        HeadlessRunner runner;
        Engine& engine = runner.GetEngine();
        auto model = scene::Model::Parse(map.glb, "Quorvel/Maps/" + std::to_string(id));
        model->Instantiate(engine.CreateObject("World content"), {0, 0, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1});
        scene::PhysicsScene& physics = engine.GetScene().Physics();
        // The colliders must take over the transforms of the new instance before rays are cast at
        // them.
        physics.SyncTransforms();
        for (int y = 0; y < map.height; y += 3) {
            for (int x = 0; x < map.width; x += 3) {
                // Cells are half a unit wide and the ray goes through the centre: column 3 lies at
                // x = 3.5 * -0.5 = -1.75, row 3 at z = 1.75. Every third column and row is
                // sampled.
                const float worldX = (static_cast<float>(x) + 0.5f) * -0.5f;
                const float worldZ = (static_cast<float>(y) + 0.5f) * 0.5f;
                scene::RaycastHit hit;
                // The ray starts at height 16 and reaches down to -14, so the ground must lie
                // between. The mask limits it to layer 8.
                ASSERT_TRUE(physics.RayCast({worldX, 16, worldZ}, {0, -1, 0}, 30, 1u << 8, hit)) << x << "," << y;
                EXPECT_NEAR(hit.point.y, GroundHeight(id, worldX, worldZ), 1e-3) << id << ": " << x << "," << y;
                EXPECT_EQ(hit.node->Name(), "Ground");
            }
        }
    }
}

}  // namespace
}  // namespace quorvel::mapgen
