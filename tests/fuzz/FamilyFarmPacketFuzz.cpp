// Fuzz target: lines of farm packets ("farm_begin" and its snapshot lines, "farm_end", "farm_vitals", "out",
// "farm_ready", "farm_close") through the family farm of a started application standing on the family miniland.
// After every line the accepted and incoming snapshots must hold only what the packets may put there (at most 10
// residents with unique 32-digit ids, at most 256 structures in slots 0 to 255 with materials of positive
// quantities, food in cells 0 to 9), an accepted snapshot must have exactly its announced residents, and at most
// 10 entities may carry vitals. Nothing may throw or crash.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "FuzzApp.h"
#include "FuzzSupport.h"
#include "app/MobileApp.h"
#include "economy/FamilyFarm.h"
#include "net/GameConnection.h"
#include "platform/engine/HeadlessRunner.h"
#include "play/Journeys.h"
#include "world/MobileWorld.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void Check(const quorvel::FamilyFarm::FarmSnapshot& snapshot) {
    Require(snapshot.Family > 0 && snapshot.Slot >= 0 && snapshot.Slot <= 32767);
    Require(snapshot.Animals.size() <= quorvel::FamilyFarm::FarmCapacity);
    std::set<std::string> ids;
    for (const auto& animal : snapshot.Animals) {
        Require(animal.Id.size() == 32 && ids.insert(animal.Id).second);
        Require(animal.Loyalty >= 0 && animal.Loyalty <= 1000 && animal.HP >= 0 && animal.HP <= 100);
        Require(animal.Partner == "-" || animal.Partner.size() == 32);
    }
    Require(snapshot.Structures.size() <= quorvel::FamilyFarm::MaxStructures);
    for (const auto& [slot, structure] : snapshot.Structures) {
        Require(slot == structure.Slot && slot >= 0 && slot <= 255);
        Require(structure.Vnum == 3190 || structure.Vnum == 3192);
        Require(std::ranges::all_of(structure.Materials, [](const auto& m) { return m.second > 0; }));
    }
    for (const auto& [cell, food] : snapshot.Food) {
        Require(cell >= 0 && cell < quorvel::FamilyFarm::FoodCells && food.Quantity >= 1 && food.Quantity <= 99);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    return quorvel::fuzz::SetupApp(argc, argv);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    fuzz::StartedApp& started = fuzz::StartApp("quorvel-family-farm-fuzz");
    MobileApp* app = started.app;
    FamilyFarm& farm = *app->familyFarm;
    app->journeys->worldMapId = MobileWorld::FamilyMinilandMap;
    const std::string_view lines(reinterpret_cast<const char*>(data), size);
    fuzz::ForEachLine(lines, [&](std::string_view line) {
        farm.HandleFarmPacket(GamePacket(line));
        if (farm.farmIncoming) Check(*farm.farmIncoming);
        if (farm.farmState) {
            Check(*farm.farmState);
            Require(farm.farmState->Animals.size() == farm.farmState->ExpectedAnimals);
        }
        Require(farm.farmResidentVitals.size() <= FamilyFarm::FarmCapacity);
    });
    started.runner.Step(1);
    farm.ResetFamilyFarm();
    return 0;
}
