// Fuzz target: lines of miniland information and building packets ("mlinfo", "mlinfobr", "mlintro", "mlpt",
// "mlo_info", "mlo_mg", "mlo_pmg", the object packets, "mapout") through the miniland of a started application
// standing on the personal miniland, its bar on a page of its own and its window open. After every line the state
// must hold only what the packets may put there (access 0 to 2, box counts and received quantities above 0 only
// as read, durability within its maximum, a repair cost that is never negative). Nothing may throw or crash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "app/MobileGameWindows.h"
#include "economy/Miniland.h"
#include "net/GameConnection.h"
#include "platform/engine/HeadlessRunner.h"
#include "play/Journeys.h"
#include "world/MobileWorld.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const quorvel::Miniland& miniland) {
    Require(miniland.minilandAccess >= 0 && miniland.minilandAccess <= 2);
    for (const std::int32_t count : miniland.minilandBoxes) Require(count >= 0);
    for (const auto& received : miniland.minilandReceived) Require(received.Vnum > 0 && received.Quantity > 0);
    Require(miniland.minilandDurability >= 0 && miniland.minilandDurability <= miniland.minilandMaxDurability);
    Require(miniland.MinilandRepairCost() >= 0);
    Require(miniland.minilandBuildingSlot >= -1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-miniland-info-fuzz");
    HeadlessRunner& runner = started.runner;
    MobileApp* app = started.app;
    Miniland& miniland = *app->miniland;
    app->journeys->worldMapId = MobileWorld::PersonalMinilandMap;
    const ElementRef page = fuzz::AttachHudPage(*app);
    miniland.BuildMinilandHud(page);
    miniland.OpenMiniland();
    const std::string_view lines(reinterpret_cast<const char*>(data), size);
    fuzz::ForEachLine(lines, [&](std::string_view line) {
        miniland.HandleMinilandPacket(GamePacket(line));
        Check(miniland);
    });
    runner.Step(1);
    app->gameWindows->Close();
    app->gameWindows->Detach();
    miniland.ResetMiniland();
    page->RemoveFromHierarchy();
    return 0;
}
