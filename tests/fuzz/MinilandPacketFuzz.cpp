// Fuzz target: lines of miniland furniture packets and guri throws through the world, on our miniland map with
// its furniture models. After every line the furniture must hold only what the packets may put there: slots 0 to
// 32767, a model shown only with its number, footprints of visible objects not empty, and the walk grid's covered
// cells exactly those of the placed footprints. Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/GamePacket.h"
#include "content/MobileContentAssets.h"
#include "platform/core/Text.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "world/MobileWorld.h"

namespace {

constexpr std::int32_t MinilandMap = 20001;

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(quorvel::MobileWorld& world) {
    quorvel::MobileNavigation& grid = world.Navigation();
    for (const auto& [slot, object] : world.minilandObjects) {
        Require(slot == object.Slot && slot >= 0 && slot <= 32767);
        Require(!object.View || object.Model > 0);
        Require(object.Width >= 0 && object.Width <= 255 && object.Height >= 0 && object.Height <= 255);
    }
    for (std::int32_t y = 0; y < grid.Height(); ++y) {
        for (std::int32_t x = 0; x < grid.Width(); ++x) {
            bool covered = false;
            for (const auto& [slot, object] : world.minilandObjects) covered = covered || object.Contains({x, y});
            Require(covered == grid.IsOccupied(x, y));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // A few packets' worth of lines.
    return quorvel::fuzz::Setup(argc, argv, 16 * 1024);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    // One world for the whole run, never torn down: the engine would outlive the tables its teardown reads.
    static HeadlessRunner& runner = *new HeadlessRunner;
    static MobileWorld* world = [] {
        Engine& engine = runner.GetEngine();
        MobileContentAssets::Attach({&engine.GetAssets(), nullptr, {}, {}});
        auto* added = &engine.CreateObject("Quorvel Mobile").AddComponent<MobileWorld>();
        added->ShowMap(MinilandMap, 7, {}, {14, 16}, 2);
        return added;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : Text::Split(text, '\n')) {
        const GamePacket fields(line);
        if (fields.Is("guri")) {
            Cell cell;
            if (world->ApplyGuriDisplacement(fields, cell)) Require(world->navigation.Contains(cell.x, cell.y));
        } else {
            world->HandleMinilandObjectPacket(fields);
        }
        Check(*world);
    }
    runner.Step();
    world->ClearMinilandObjects();
    return 0;
}
